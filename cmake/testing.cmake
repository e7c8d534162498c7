if(NOT WIN32)
  find_package(GTest REQUIRED)  # the Windows build makes its own (windows_deps.cmake)
endif()

# tessork_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One executable per module, one CTest entry per executable.
function(tessork_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main tessork_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TESSORK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
endfunction()

# tessork_add_fuzzer(NAME SOURCES a.cpp LIBS lib1)
# Built only with clang and TESSORK_FUZZ; CTest runs it for a bounded time.
function(tessork_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TESSORK_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tessork_warnings)
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${TESSORK_FUZZ_SECONDS} -rss_limit_mb=1024
           -timeout=5 -print_final_stats=1)
endfunction()

# tessork_add_alloc_test(NAME SOURCES a.cpp LIBS lib1)
# A test that counts heap allocations with tests/support/allocation_counter.h. Its malloc family
# is exported, so a dlopen'ed plug-in allocates through it too, whatever C++ runtime it carries.
# Not built under a sanitizer, whose own malloc the counter's would fight, nor for Windows, where
# a DLL's allocations never reach an executable's functions.
if(NOT TESSORK_SANITIZE AND NOT TESSORK_TSAN AND NOT WIN32)
  add_library(allocation_counter STATIC ${CMAKE_SOURCE_DIR}/tests/support/allocation_counter.cpp)
  target_include_directories(allocation_counter PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(allocation_counter PRIVATE tessork_warnings)
endif()

function(tessork_add_alloc_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(TESSORK_SANITIZE OR TESSORK_TSAN OR WIN32)
    return()
  endif()
  tessork_add_test(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} allocation_counter)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# tessork_add_x11_test(NAME SOURCES a.cpp LIBS lib1)
# A test that opens real X11 windows with GLX: it runs inside its own Xvfb server (Mesa's
# software renderer), so it needs no display of the machine's.
if(NOT WIN32)
  find_program(TESSORK_XVFB_RUN xvfb-run REQUIRED)
endif()
# Mesa's software driver is unloaded with the last display connection and leaves its own
# allocations behind; under the leak checker it stays loaded, so what is reported is ours.
if(TESSORK_SANITIZE)
  find_file(TESSORK_MESA_DRIVER swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri NO_DEFAULT_PATH)
endif()
function(tessork_add_x11_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main tessork_warnings)
  add_test(NAME ${name}
           COMMAND ${TESSORK_XVFB_RUN} -a -s "-screen 0 1920x1200x24 -nolisten tcp" $<TARGET_FILE:${name}>)
  set(environment "TESSORK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;LIBGL_ALWAYS_SOFTWARE=1")
  if(TESSORK_SANITIZE AND TESSORK_MESA_DRIVER)
    list(APPEND environment "LD_PRELOAD=${TESSORK_MESA_DRIVER}")
  endif()
  if(TESSORK_SANITIZE)
    list(APPEND environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/x11-leaks.supp")
  endif()
  # Mesa's rasteriser threads race among themselves as ThreadSanitizer sees it; without them the
  # threads it watches are ours.
  if(TESSORK_TSAN)
    list(APPEND environment "LP_NUM_THREADS=0")
  endif()
  # One at a time: two xvfb-run -a starting together can pick the same display number, and
  # software GL runs steadier without a second window test beside it.
  # The label lets scripts/window-tests-under-load pick every window suite.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" RESOURCE_LOCK xvfb
                                          LABELS window)
endfunction()
