# What the Windows build takes from Debian although Debian builds it only for Linux: the
# header-only libraries through a folder of links in the build tree (never /usr/include itself,
# whose glibc headers would shadow mingw's), and GoogleTest from Debian's googletest sources.
# scripts/install-deps windows installs all of it.
set(TESSORK_LINUX_HEADERS ${CMAKE_BINARY_DIR}/linux-headers)
file(MAKE_DIRECTORY ${TESSORK_LINUX_HEADERS})
foreach(folder nlohmann stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps windows")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${TESSORK_LINUX_HEADERS}/${folder} SYMBOLIC)
endforeach()

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${TESSORK_LINUX_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# Stops the configure, saying what installs them, unless `folder` holds `marker`.
function(tessork_require_sources what folder marker)
  if(NOT EXISTS ${folder}/${marker})
    message(FATAL_ERROR "${what} sources not found in ${folder}: run scripts/install-deps windows")
  endif()
endfunction()

set(TESSORK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "Debian's googletest sources")
tessork_require_sources(GoogleTest ${TESSORK_GOOGLETEST_SOURCE} CMakeLists.txt)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${TESSORK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its export macro asks for ELF visibility, which PE does not have: gcc would warn at every
# function, also when the test programs are linked across files.
foreach(target gtest gtest_main)
  target_compile_options(${target} PRIVATE -Wno-attributes)
  set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
endforeach()

# Google Benchmark, the release of Debian's libbenchmark-dev, from its source package.
if(TESSORK_BENCH)
  set(TESSORK_BENCHMARK_SOURCE ${CMAKE_SOURCE_DIR}/.deps/benchmark-1.7.1
      CACHE PATH "Google Benchmark 1.7.1 sources")
  tessork_require_sources("Google Benchmark" ${TESSORK_BENCHMARK_SOURCE} CMakeLists.txt)
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_INSTALL_DOCS OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TESSORK_BENCHMARK_SOURCE} ${CMAKE_BINARY_DIR}/benchmark EXCLUDE_FROM_ALL)
endif()
