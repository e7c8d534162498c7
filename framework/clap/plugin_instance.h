// One plug-in instance as the host sees it: the clap_plugin_t, its lifecycle and every extension
// the framework offers, answered from the product's Processor. Each call first checks its thread
// (when the host offers thread-check) and the lifecycle phase, and answers a call made out of
// order with false, zero or an error status instead of acting on it.
//
// Threads: the host's main thread creates, initialises, activates, saves and loads; the audio
// thread starts, stops, resets and processes. The audio thread never waits: where a state load
// holds the processor (see ProcessorHost), the block passes its input through unprocessed.
#pragma once

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/plugin.h>
#include <clap/stream.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/clap/event_reader.h"
#include "framework/clap/ext_extra.h"
#include "framework/plugin/host_gestures.h"
#include "framework/editor/editor_session.h"
#include "framework/plugin/processor_host.h"
#include "framework/plugin/product.h"
#include "framework/sync/gesture_queue.h"

namespace fw {

class PluginInstance {
 public:
  PluginInstance(const clap_host_t* host, const ProductInfo& product,
                 std::unique_ptr<Processor> processor);
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  const clap_plugin_t* clap() const { return &plugin_; }
  // The instance behind a host's plug-in pointer; null for a pointer that is not ours.
  static PluginInstance* from(const clap_plugin_t* plugin);

  // Core calls.
  bool init();
  void destroy();
  bool activate(double sample_rate, std::uint32_t min_frames, std::uint32_t max_frames);
  void deactivate();
  bool start_processing();
  void stop_processing();
  void reset();
  clap_process_status process(const clap_process_t* process);
  const void* extension(const char* id) const;

  // audio-ports, audio-ports-config, note-ports
  std::uint32_t audio_port_count(bool is_input) const;
  bool audio_port_info(std::uint32_t index, bool is_input, clap_audio_port_info_t* info) const;
  std::uint32_t config_count() const;
  bool config_info(std::uint32_t index, clap_audio_ports_config_t* config) const;
  bool select_config(clap_id id);
  std::uint32_t note_port_count(bool is_input) const;
  bool note_port_info(std::uint32_t index, bool is_input, clap_note_port_info_t* info) const;

  // params
  std::uint32_t param_count() const;
  bool param_info(std::uint32_t index, clap_param_info_t* info) const;
  bool param_value(clap_id id, double* value) const;
  bool value_to_text(clap_id id, double value, char* text, std::uint32_t capacity) const;
  bool text_to_value(clap_id id, const char* text, double* value) const;
  void flush(const clap_input_events_t* in, const clap_output_events_t* out);

  // state
  bool save(const clap_ostream_t* stream) const;
  bool load(const clap_istream_t* stream);

  // latency, tail, render, remote-controls
  std::uint32_t latency() const;
  std::uint32_t tail() const;
  bool set_render(clap_plugin_render_mode mode) const;
  std::uint32_t page_count() const;
  bool page(std::uint32_t index, clap_remote_controls_page_t* page) const;

  // gui: embedded windows of this system's API only (X11 or Win32). The host's sizes
  // are physical pixels; the delegate's size and minimum are page units, `gui_scale_` physical
  // pixels each.
  bool gui_api_supported(const char* api, bool is_floating) const;
  bool gui_preferred_api(const char** api, bool* is_floating) const;
  bool gui_create(const char* api, bool is_floating);
  void gui_destroy();
  bool gui_set_scale(double scale);
  bool gui_size(std::uint32_t* width, std::uint32_t* height) const;
  bool gui_can_resize() const;
  bool gui_resize_hints(clap_gui_resize_hints_t* hints) const;
  bool gui_adjust_size(std::uint32_t* width, std::uint32_t* height) const;
  bool gui_set_size(std::uint32_t width, std::uint32_t height);
  bool gui_set_parent(const clap_window_t* window);
  bool gui_set_transient(const clap_window_t* window) const;
  void gui_suggest_title(const char* title) const;
  bool gui_show();
  bool gui_hide();
  void on_main_thread();

 private:
  enum class Phase : std::uint8_t { Created, Inactive, Active, Processing };

  bool on_main() const;
  bool on_audio() const;
  bool initialized() const { return phase_.load() != Phase::Created; }
  // Main thread, after init: the calls that only read the description.
  bool may_describe() const { return initialized() && on_main(); }
  void finish_process(ProcessStatus status);
  // Hands the editor's queued gestures to the host, oldest first. [process or flush]
  void deliver_gestures(const clap_output_events_t* out);
  bool may_gui() const { return editor_ != nullptr && initialized() && on_main(); }
  // The gui table, or null where this build has no editor window or the product no editor.
  const void* gui_extension() const;
  // A page size within the delegate's minimum and the largest the scale allows.
  EditorSize clamp_size(EditorSize page) const;

  clap_plugin_t plugin_;
  const clap_host_t* host_;
  const ProductInfo& product_;
  ProcessorHost core_;
  const ParamSet& params_;

  const clap_host_thread_check_t* host_thread_check_ = nullptr;
  const clap_host_params_t* host_params_ = nullptr;
  const clap_host_latency_t* host_latency_ = nullptr;
  const clap_host_tail_t* host_tail_ = nullptr;
  const clap_host_state_t* host_state_ = nullptr;

  std::atomic<Phase> phase_{Phase::Created};
  std::uint32_t config_ = 0;
  std::atomic<bool> tail_infinite_{false};
  BlockWalker walker_;

  // The editor: its delegate for the instance's life, a session while the host holds a GUI.
  const std::shared_ptr<EditorDelegate>& editor_;
  const clap_host_gui_t* host_gui_ = nullptr;
  GestureQueue gestures_;
  HostGestures host_gestures_{params_, gestures_};
  // Shared, not unique: its deleter comes from gui_ext.cpp, so no other file needs the session.
  std::shared_ptr<EditorSession> gui_;
  double gui_scale_ = 1;  // the host's set_scale, else the screen's
};

}  // namespace fw
