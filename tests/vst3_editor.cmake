# The editor of Tessork.vst3 in a real window, through IPlugView, with the same suites on both
# systems: the host's window, pointer and keys are the CLAP window suites' (host_window.h and
# host_keyboard.h on X11, win32_host_window.h on Windows), its frame and run loop the VST3 host
# library's.
add_library(tessork_vst3_editor_fixture STATIC
  support/vst3_editor_fixture.cpp
  support/vst3_editor_session.cpp)
target_link_libraries(tessork_vst3_editor_fixture
  PUBLIC fw_vst3_host tessork_page_points tessork_vst3_paths fw_params GTest::gtest
  PRIVATE tessork_warnings)

set(vst3_editor_sources vst3_editor_window_test.cpp vst3_editor_input_test.cpp)

if(WIN32)
  # Wine and Xvfb: SendInput for the pointer and keys, GL pixels read back.
  tessork_add_test(tessork_vst3_win32_editor_tests
    SOURCES ${vst3_editor_sources} support/vst3_editor_window_win32.cpp
            support/win32_host_window.cpp
    LIBS tessork_vst3_editor_fixture tessork_test_signals opengl32 gdi32 user32)
  target_include_directories(tessork_vst3_win32_editor_tests SYSTEM PRIVATE
                             ${TESSORK_LINUX_HEADERS})
  add_dependencies(tessork_vst3_win32_editor_tests Tessork_vst3)
  # One window at a time: SendInput drives the one pointer and keyboard of the screen.
  set_tests_properties(tessork_vst3_win32_editor_tests PROPERTIES RUN_SERIAL TRUE LABELS window)
else()
  # Xvfb, Mesa's software GL, XTEST for the pointer and the keys.
  tessork_add_x11_test(tessork_vst3_editor_window_tests
    SOURCES ${vst3_editor_sources} support/vst3_editor_window_x11.cpp support/host_window.cpp
            support/host_keyboard.cpp
    LIBS tessork_vst3_editor_fixture tessork_test_signals fw_editor_platform X11::X11 X11::Xtst)
  add_dependencies(tessork_vst3_editor_window_tests Tessork_vst3)
  set_tests_properties(tessork_vst3_editor_window_tests PROPERTIES RUN_SERIAL TRUE)
endif()
