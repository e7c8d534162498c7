/*
 * Drives one plug-in instance through its lifetime and gathers whatever goes wrong, either in a
 * ProcessResult or as errors on the TestHost. The constructor creates the instance and looks up
 * its extensions; activate, start_processing, process, stop_processing and deactivate then move it
 * through its phases, with active_ and processing_ recording where it stands. Audio calls go
 * through audio_.run and hand their results back through reference captures. Events sent from
 * process and flush both end in receive, which checks gestures and queues them for
 * take_param_events.
 */
#include "framework/clap/tests/host/plugin_under_test.h"

#include <clap/process.h>

#include "framework/clap/tests/host/memory_streams.h"

#include <utility>

namespace clap_test {

PluginUnderTest::PluginUnderTest(const PluginLibrary& library, TestHost& host) : host_(host) {
  // Set before the instance exists, so that host callbacks made during creation are already judged
  // against the right audio thread.
  host_.set_audio_thread(audio_.id());
  if (library.library() == nullptr) return;
  auto instance = clap_hosting::Instance::create(*library.library(), host_.clap());
  if (!instance.ok()) return;
  instance_.emplace(std::move(*instance));
  plugin_ = instance_->plugin();
  const auto get = [this](const char* id) { return plugin_->get_extension(plugin_, id); };
  ext_.audio_ports = static_cast<const clap_plugin_audio_ports_t*>(get(CLAP_EXT_AUDIO_PORTS));
  ext_.configs =
      static_cast<const clap_plugin_audio_ports_config_t*>(get(CLAP_EXT_AUDIO_PORTS_CONFIG));
  ext_.note_ports = static_cast<const clap_plugin_note_ports_t*>(get(CLAP_EXT_NOTE_PORTS));
  ext_.params = static_cast<const clap_plugin_params_t*>(get(CLAP_EXT_PARAMS));
  ext_.state = static_cast<const clap_plugin_state_t*>(get(CLAP_EXT_STATE));
  ext_.latency = static_cast<const clap_plugin_latency_t*>(get(CLAP_EXT_LATENCY));
  ext_.tail = static_cast<const clap_plugin_tail_t*>(get(CLAP_EXT_TAIL));
  ext_.render = static_cast<const clap_plugin_render_t*>(get(CLAP_EXT_RENDER));
  ext_.remote_controls =
      static_cast<const clap_plugin_remote_controls_t*>(get(CLAP_EXT_REMOTE_CONTROLS));
  ext_.gui = static_cast<const clap_plugin_gui_t*>(get(CLAP_EXT_GUI));
}

// Winds down in the order CLAP asks for, stop_processing before deactivate. The members go after
// this body, instance_ before audio_, so the audio thread is still there for both steps.
PluginUnderTest::~PluginUnderTest() {
  if (plugin_ == nullptr) return;
  if (processing_) stop_processing();
  if (active_) deactivate();
}

bool PluginUnderTest::activate(double sample_rate, std::uint32_t min_frames,
                               std::uint32_t max_frames) {
  if (active_) host_.error("test host: activate while active");
  // The host accepts latency.changed only while this flag is up, so it brackets the plug-in's
  // activate call and nothing else.
  host_.in_activate = true;
  const bool ok = plugin_->activate(plugin_, sample_rate, min_frames, max_frames);
  host_.in_activate = false;
  active_ = ok;
  host_.active = ok;
  return ok;
}

void PluginUnderTest::deactivate() {
  if (processing_) host_.error("test host: deactivate while processing");
  plugin_->deactivate(plugin_);
  active_ = false;
  host_.active = false;
}

bool PluginUnderTest::start_processing() {
  bool ok = false;
  audio_.run([&] { ok = plugin_->start_processing(plugin_); });
  processing_ = ok;
  return ok;
}

void PluginUnderTest::stop_processing() {
  audio_.run([&] { plugin_->stop_processing(plugin_); });
  processing_ = false;
}

void PluginUnderTest::reset() {
  audio_.run([&] { plugin_->reset(plugin_); });
}

ProcessResult PluginUnderTest::process(AudioBlock& block, std::uint32_t frames,
                                       const InputEvents& events,
                                       const clap_event_transport_t* transport) {
  ProcessResult result;
  // Returns before the plug-in is called: the status stays CLAP_PROCESS_ERROR and steady_time_
  // does not advance.
  if (frames > block.capacity()) {
    result.errors.push_back("test host: block larger than its buffers");
    return result;
  }
  out_events_.clear();
  block.prepare();
  // One input and one output port. The steady time is the sum of the earlier blocks: after two
  // blocks of 256 frames the third starts at 512.
  const clap_process_t process{steady_time_,          frames, transport, block.input_buffer(),
                               block.output_buffer(), 1,      1,         events.clap(),
                               out_events_.clap()};
  audio_.run([&] { result.status = plugin_->process(plugin_, &process); });
  steady_time_ += frames;
  result.errors = block.check(frames);
  for (auto& e : out_events_.check(frames)) result.errors.push_back(std::move(e));
  receive(out_events_);
  // CLAP_PROCESS_ERROR lies below CONTINUE, so this reports a plain error as well as values
  // outside the enum.
  if (result.status < CLAP_PROCESS_CONTINUE || result.status > CLAP_PROCESS_SLEEP) {
    result.errors.push_back("process status " + std::to_string(result.status));
  }
  return result;
}

void PluginUnderTest::flush(const InputEvents& events) {
  OutputEvents out;
  if (active_) {
    audio_.run([&] { ext_.params->flush(plugin_, events.clap(), out.clap()); });
  } else {
    ext_.params->flush(plugin_, events.clap(), out.clap());
  }
  // A flush has no block, so its events are checked against zero frames, and with no result to
  // return the failures go to the host.
  for (auto& e : out.check(0)) host_.error("flush: " + e);
  receive(out);
}

// Keeps gestures and values and skips other event types. A badly paired gesture is reported but
// still queued. open_gestures_ outlives the call, so a gesture may begin in one block and end in a
// later flush.
void PluginUnderTest::receive(const OutputEvents& events) {
  for (const auto& event : events.pushed()) {
    switch (event.type) {
      case CLAP_EVENT_PARAM_GESTURE_BEGIN:
        if (!open_gestures_.insert(event.param_id).second) host_.error("gesture begun twice");
        break;
      case CLAP_EVENT_PARAM_GESTURE_END:
        if (open_gestures_.erase(event.param_id) == 0) host_.error("gesture ended unbegun");
        break;
      case CLAP_EVENT_PARAM_VALUE:
        break;
      default:
        continue;
    }
    param_events_.push_back(event);
  }
}

std::vector<OutputEvents::Pushed> PluginUnderTest::take_param_events() {
  return std::exchange(param_events_, {});
}

std::vector<clap_param_info_t> PluginUnderTest::param_infos() const {
  std::vector<clap_param_info_t> infos(ext_.params->count(plugin_));
  for (std::uint32_t i = 0; i < infos.size(); ++i) {
    // A failed entry keeps its slot, so positions in the result still match the plug-in's indices.
    if (!ext_.params->get_info(plugin_, i, &infos[i]))
      host_.error("params.get_info failed below count");
  }
  return infos;
}

std::optional<double> PluginUnderTest::value(clap_id id) const {
  double v = 0.0;
  if (!ext_.params->get_value(plugin_, id, &v)) return std::nullopt;
  return v;
}

// Empty when the plug-in refuses to save. Writing from a wrong thread is only recorded on the
// host; the bytes are still returned.
std::optional<std::string> PluginUnderTest::save(std::size_t chunk) const {
  OutputStream stream(chunk);
  if (!ext_.state->save(plugin_, stream.clap())) return std::nullopt;
  if (stream.wrong_thread()) host_.error("state stream written from another thread");
  return stream.bytes();
}

bool PluginUnderTest::load(std::string_view bytes, std::size_t chunk) {
  InputStream stream(bytes, chunk);
  const bool ok = ext_.state->load(plugin_, stream.clap());
  if (stream.wrong_thread()) host_.error("state stream read from another thread");
  return ok;
}

}  // namespace clap_test
