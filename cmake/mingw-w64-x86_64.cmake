# Cross-compiles for Windows x64 with Debian's mingw-w64 (the POSIX-threads flavour, which
# std::thread and std::mutex need). Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The Windows x64 ABI keeps the stack aligned to 16 bytes only, and gcc does not realign it for
# the AVX2 and AVX-512 variants' 32- and 64-byte spills: the assembler makes every aligned vector
# move an unaligned one, which costs nothing on aligned data and never faults.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
# Programs and plug-ins carry the C and C++ runtimes and winpthreads: Windows has no mingw DLLs
# to lend them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Only the cross toolchain's own headers and libraries: /usr/include would bring glibc's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TESSORK_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSORK_WINE})
