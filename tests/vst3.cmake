# Tessork.vst3 through the VST3 ABI, by our own VST3 test host (framework/vst3_host and
# tests/support/vst3_*): conformance, parameters, state, instances and sound, each against
# Tessork.clap loaded in the same test.

# One instance driven as a strict host drives it; no GoogleTest, so the fuzz target takes it too.
add_library(tessork_vst3_under_test STATIC support/vst3_plugin_under_test.cpp)
target_include_directories(tessork_vst3_under_test PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tessork_vst3_under_test PUBLIC fw_vst3_host fw_test_host
                      PRIVATE tessork_warnings)

add_library(tessork_vst3_session STATIC support/vst3_session.cpp)
target_link_libraries(tessork_vst3_session
  PUBLIC tessork_vst3_under_test tessork_clap_session tessork_vst3_paths
  PRIVATE tessork_warnings)

tessork_add_test(tessork_vst3_tests
  SOURCES vst3_conformance_test.cpp
          vst3_process_test.cpp
          support/hostile_audio.cpp
          vst3_params_test.cpp
          vst3_state_test.cpp
          vst3_instances_test.cpp
  LIBS tessork_vst3_session)
add_dependencies(tessork_vst3_tests Tessork Tessork_vst3)

# Against Tessork.clap in the same process, so on each system alone.
tessork_add_test(tessork_vst3_same_sound_tests
  SOURCES vst3_same_sound_test.cpp support/render_record.cpp
  LIBS tessork_vst3_session tessork_test_signals)
add_dependencies(tessork_vst3_same_sound_tests Tessork Tessork_vst3)

tessork_add_alloc_test(tessork_vst3_alloc_test SOURCES vst3_alloc_test.cpp LIBS tessork_vst3_session)
if(TARGET tessork_vst3_alloc_test)
  add_dependencies(tessork_vst3_alloc_test Tessork Tessork_vst3)
endif()

# The whole of Tessork.vst3 driven by fuzz bytes through the ABI: host actions, hostile audio,
# events, parameter queues, buffers and states.
tessork_add_fuzzer(vst3_plugin_fuzz
  SOURCES vst3_plugin_fuzz.cpp support/vst3_fuzz_events.cpp support/fuzz_events.cpp
          support/hostile_audio.cpp support/state_mutation.cpp
  LIBS tessork_vst3_under_test tessork_vst3_paths)
if(TARGET vst3_plugin_fuzz)
  add_dependencies(vst3_plugin_fuzz Tessork_vst3)
endif()
