// One plug-in instance driven only through the CLAP ABI, the way a careful host drives it:
// main-thread calls on the test's thread, audio calls on an AudioThread, every process call
// wrapped in the AudioBlock and OutputEvents checks. Tests that mean to break the rules call
// through plugin() directly. [main]
#pragma once

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/clap/ext_extra.h"
#include "framework/clap/tests/host/audio_block.h"
#include "framework/clap/tests/host/audio_thread.h"
#include "framework/clap/tests/host/event_lists.h"
#include "framework/clap/tests/host/plugin_library.h"
#include "framework/clap/tests/host/test_host.h"
#include "framework/clap_host/instance.h"

namespace clap_test {

struct Extensions {
  const clap_plugin_audio_ports_t* audio_ports = nullptr;
  const clap_plugin_audio_ports_config_t* configs = nullptr;
  const clap_plugin_note_ports_t* note_ports = nullptr;
  const clap_plugin_params_t* params = nullptr;
  const clap_plugin_state_t* state = nullptr;
  const clap_plugin_latency_t* latency = nullptr;
  const clap_plugin_tail_t* tail = nullptr;
  const clap_plugin_render_t* render = nullptr;
  const clap_plugin_remote_controls_t* remote_controls = nullptr;
  const clap_plugin_gui_t* gui = nullptr;
};

struct ProcessResult {
  clap_process_status status = CLAP_PROCESS_ERROR;
  std::vector<std::string> errors;  // every host-side check that failed
};

class PluginUnderTest {
 public:
  // Creates the library's first plug-in and initialises it; plugin() is null on failure.
  PluginUnderTest(const PluginLibrary& library, TestHost& host);
  ~PluginUnderTest();
  PluginUnderTest(const PluginUnderTest&) = delete;
  PluginUnderTest& operator=(const PluginUnderTest&) = delete;

  const clap_plugin_t* plugin() const { return plugin_; }
  const Extensions& ext() const { return ext_; }
  TestHost& host() { return host_; }
  AudioThread& audio() { return audio_; }

  bool activate(double sample_rate, std::uint32_t min_frames, std::uint32_t max_frames);
  void deactivate();
  bool start_processing();
  void stop_processing();
  void reset();
  bool active() const { return active_; }
  bool processing() const { return processing_; }

  // One checked block of `frames` samples; runs on the audio thread (in place when already there).
  ProcessResult process(AudioBlock& block, std::uint32_t frames, const InputEvents& events,
                        const clap_event_transport_t* transport = nullptr);
  // On the main thread while inactive, on the audio thread while active.
  void flush(const InputEvents& events);

  // Parameter values and gestures the plug-in sent from process and flush since the last call,
  // in order. Gestures are checked as they arrive: a begin while one is open for the same
  // parameter, or an end without a begin, is a host error.
  std::vector<OutputEvents::Pushed> take_param_events();

  std::vector<clap_param_info_t> param_infos() const;
  std::optional<double> value(clap_id id) const;
  std::optional<std::string> save(std::size_t chunk = 0) const;
  bool load(std::string_view bytes, std::size_t chunk = 0);

 private:
  TestHost& host_;
  AudioThread audio_;
  std::optional<clap_hosting::Instance> instance_;
  const clap_plugin_t* plugin_ = nullptr;
  Extensions ext_;
  bool active_ = false;
  bool processing_ = false;
  void receive(const OutputEvents& events);

  std::int64_t steady_time_ = 0;
  OutputEvents out_events_;
  std::vector<OutputEvents::Pushed> param_events_;
  std::set<clap_id> open_gestures_;
};

}  // namespace clap_test
