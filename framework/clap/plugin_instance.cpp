/*
 * Connects the host's C function table to the instance and carries it through its lifecycle. The
 * callbacks find the instance through from(), and the lifecycle methods then check phase and
 * thread before they act. The atomic phase_ climbs from Created over Inactive and Active to
 * Processing and steps back down the same way, shared by main-thread and audio-thread calls. A
 * block is copied from input to output, takes its parameter events, passes through the processor
 * in pieces, is sanitized, and ends with the editor's queued gestures going to the host.
 */
#include "framework/clap/plugin_instance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "framework/clap/descriptor.h"
#include "framework/clap/extension_tables.h"
#include "framework/plugin/block_io.h"
#include "framework/plugin/fpu_guard.h"
#include "framework/plugin/output_sanitizer.h"

namespace fw {
namespace {

// Null for a null or foreign pointer; the callbacks below turn that into false, null, an error
// status or no action.
PluginInstance* self(const clap_plugin_t* plugin) {
  return PluginInstance::from(plugin);
}

bool plugin_init(const clap_plugin_t* plugin) {
  auto* instance = self(plugin);
  return instance != nullptr && instance->init();
}
void plugin_destroy(const clap_plugin_t* plugin) {
  if (auto* instance = self(plugin)) instance->destroy();
}
bool plugin_activate(const clap_plugin_t* plugin, double sample_rate, std::uint32_t min_frames,
                     std::uint32_t max_frames) {
  auto* instance = self(plugin);
  return instance != nullptr && instance->activate(sample_rate, min_frames, max_frames);
}
void plugin_deactivate(const clap_plugin_t* plugin) {
  if (auto* instance = self(plugin)) instance->deactivate();
}
bool plugin_start_processing(const clap_plugin_t* plugin) {
  auto* instance = self(plugin);
  return instance != nullptr && instance->start_processing();
}
void plugin_stop_processing(const clap_plugin_t* plugin) {
  if (auto* instance = self(plugin)) instance->stop_processing();
}
void plugin_reset(const clap_plugin_t* plugin) {
  if (auto* instance = self(plugin)) instance->reset();
}
clap_process_status plugin_process(const clap_plugin_t* plugin, const clap_process_t* process) {
  auto* instance = self(plugin);
  return instance != nullptr ? instance->process(process) : CLAP_PROCESS_ERROR;
}
const void* plugin_get_extension(const clap_plugin_t* plugin, const char* id) {
  const auto* instance = self(plugin);
  return instance != nullptr ? instance->extension(id) : nullptr;
}
void plugin_on_main_thread(const clap_plugin_t* plugin) {
  if (auto* instance = self(plugin)) instance->on_main_thread();
}

}  // namespace

// params_ and editor_ are taken from core_, which owns the processor by then, so core_ must stay
// declared before both in the class.
PluginInstance::PluginInstance(const clap_host_t* host, const ProductInfo& product,
                               std::unique_ptr<Processor> processor)
    : plugin_{&clap_descriptor(),
              this,
              plugin_init,
              plugin_destroy,
              plugin_activate,
              plugin_deactivate,
              plugin_start_processing,
              plugin_stop_processing,
              plugin_reset,
              plugin_process,
              plugin_get_extension,
              plugin_on_main_thread},
      host_(host),
      product_(product),
      core_(std::move(processor)),
      params_(core_.params()),
      editor_(core_.editor()) {}

PluginInstance* PluginInstance::from(const clap_plugin_t* plugin) {
  // Our init function pointer tells our instances from foreign pointers.
  if (plugin == nullptr || plugin->init != plugin_init) return nullptr;
  return static_cast<PluginInstance*>(plugin->plugin_data);
}

// Without the host's thread-check table, as before init(), any thread passes.
bool PluginInstance::on_main() const {
  return host_thread_check_ == nullptr || host_thread_check_->is_main_thread(host_);
}

bool PluginInstance::on_audio() const {
  return host_thread_check_ == nullptr || host_thread_check_->is_audio_thread(host_);
}

bool PluginInstance::init() {
  if (initialized()) return false;
  const auto query = [this](const char* id) { return host_->get_extension(host_, id); };
  // Queried first, because on_main() below decides by this table.
  host_thread_check_ = static_cast<const clap_host_thread_check_t*>(query(CLAP_EXT_THREAD_CHECK));
  if (!on_main()) {
    // Back to the constructed state, so a later init() can start over.
    host_thread_check_ = nullptr;
    return false;
  }
  host_params_ = static_cast<const clap_host_params_t*>(query(CLAP_EXT_PARAMS));
  host_latency_ = static_cast<const clap_host_latency_t*>(query(CLAP_EXT_LATENCY));
  host_tail_ = static_cast<const clap_host_tail_t*>(query(CLAP_EXT_TAIL));
  host_gui_ = static_cast<const clap_host_gui_t*>(query(CLAP_EXT_GUI));
  host_state_ = static_cast<const clap_host_state_t*>(query(CLAP_EXT_STATE));
  // Set last: calls that require an initialized instance are refused until the host tables are in
  // place.
  phase_ = Phase::Inactive;
  return true;
}

void PluginInstance::destroy() {
  if (!on_main()) return;
  gui_.reset();  // a host that forgot gui.destroy must not leave a window drawing
  // The clap_plugin_t is a member, so the host's pointer dies here too; no member may be touched
  // afterwards.
  delete this;
}

bool PluginInstance::activate(double sample_rate, std::uint32_t min_frames,
                              std::uint32_t max_frames) {
  if (phase_.load() != Phase::Inactive || !on_main()) return false;
  constexpr auto kMaxFrames = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  // The comparison is negated so that a NaN rate, for which > is false, is refused as well. A
  // minimum of 0 passes; 64 with a maximum of 32 does not.
  if (!(sample_rate > 0.0 && std::isfinite(sample_rate)) || max_frames < 1 ||
      max_frames > kMaxFrames || min_frames > max_frames) {
    return false;
  }
  const AudioSetup setup{sample_rate, min_frames, max_frames, config_,
                         product_.configs[config_].channels};
  if (setup.channels < 1 || setup.channels > kMaxChannels) return false;
  const Outcome outcome = core_.initialize(setup);
  if (outcome == Outcome::Failed) return false;
  const bool changed = outcome == Outcome::LatencyChanged;
  walker_.reset();
  // Set before the host is called back, so anything it calls from inside changed() finds the
  // instance active.
  phase_ = Phase::Active;
  // Hosts accept a latency change only inside activate.
  if (changed && host_latency_ != nullptr) host_latency_->changed(host_);
  return true;
}

// Ignored while processing: stop_processing() has to bring the phase back to Active first.
void PluginInstance::deactivate() {
  if (phase_.load() != Phase::Active || !on_main()) return;
  phase_ = Phase::Inactive;
}

bool PluginInstance::start_processing() {
  if (phase_.load() != Phase::Active || !on_audio()) return false;
  // Reset comes before the phase change, since process() is admitted from then on.
  core_.reset();
  phase_ = Phase::Processing;
  return true;
}

void PluginInstance::stop_processing() {
  if (phase_.load() != Phase::Processing || !on_audio()) return;
  phase_ = Phase::Active;
}

void PluginInstance::reset() {
  // Read once, so both comparisons judge the same value.
  const Phase phase = phase_.load();
  if ((phase != Phase::Active && phase != Phase::Processing) || !on_audio()) return;
  walker_.reset();
  core_.reset();
}

clap_process_status PluginInstance::process(const clap_process_t* process) {
  if (process == nullptr || phase_.load() != Phase::Processing || !on_audio()) {
    return CLAP_PROCESS_ERROR;
  }
  const std::uint32_t channels = core_.setup().channels;
  const std::uint32_t frames = process->frames_count;
  if (process->audio_outputs_count < 1 || process->audio_outputs == nullptr)
    return CLAP_PROCESS_ERROR;
  clap_audio_buffer_t& out = process->audio_outputs[0];
  // The output may be wider than the configuration but not narrower: mono accepts a two-channel
  // buffer, stereo refuses a one-channel one.
  if (out.data32 == nullptr || out.channel_count < channels) return CLAP_PROCESS_ERROR;
  // Checks the extra channels too, because copy_input() is handed the full channel count.
  for (std::uint32_t c = 0; c < out.channel_count; ++c) {
    if (out.data32[c] == nullptr) return CLAP_PROCESS_ERROR;
  }
  const FpuGuard fpu;
  // No channel is claimed to be constant, whatever bits the host left in the mask.
  out.constant_mask = 0;

  // Input into output, then the processor works in place on the output.
  const clap_audio_buffer_t* in =
      process->audio_inputs_count >= 1 ? process->audio_inputs : nullptr;
  copy_input(out.data32, out.channel_count, in != nullptr ? in->data32 : nullptr,
             in != nullptr ? in->channel_count : 0, channels, frames);

  // Outside try_run(), so values arrive even when the processor is held. They carry no position
  // here: a change at frame 400 of 512 is set before frame 0 is processed.
  apply_param_events(process->in_events, params_);
  ProcessStatus status = ProcessStatus::Normal;
  core_.try_run([&](Processor& processor) {
    walker_.walk(process->in_events, frames,
                 [&](std::uint32_t start, std::uint32_t length, std::span<const NoteEvent> notes) {
                   // One piece asking to be kept alive decides for the whole block; later pieces
                   // cannot take it back.
                   if (process_piece(processor, out.data32, channels, start, length, notes)) {
                     status = ProcessStatus::KeepAlive;
                   }
                 });
  });
  // Runs on passed-through input as well, over the configured channels only.
  for (std::uint32_t c = 0; c < channels; ++c) sanitize_output(out.data32[c], frames);
  deliver_gestures(process->out_events);
  finish_process(status);
  return status == ProcessStatus::KeepAlive ? CLAP_PROCESS_CONTINUE
                                            : CLAP_PROCESS_CONTINUE_IF_NOT_QUIET;
}

void PluginInstance::finish_process(ProcessStatus status) {
  // exchange() returns the earlier value, so only the call that flips the flag tells the host. The
  // flag is already set when the host asks for the tail from inside changed().
  if (status != ProcessStatus::KeepAlive || tail_infinite_.exchange(true)) return;
  if (host_tail_ != nullptr) host_tail_->changed(host_);
}

// Checks neither phase nor thread; the methods behind the tables do that.
const void* PluginInstance::extension(const char* id) const {
  if (id == nullptr) return nullptr;
  const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
  if (is(CLAP_EXT_AUDIO_PORTS)) return &kAudioPortsExtension;
  if (is(CLAP_EXT_AUDIO_PORTS_CONFIG)) return &kAudioPortsConfigExtension;
  // A product without a note input hides the extension altogether.
  if (is(CLAP_EXT_NOTE_PORTS))
    return product_.note_input != nullptr ? &kNotePortsExtension : nullptr;
  if (is(CLAP_EXT_PARAMS)) return &kParamsExtension;
  if (is(CLAP_EXT_STATE)) return &kStateExtension;
  if (is(CLAP_EXT_LATENCY)) return &kLatencyExtension;
  if (is(CLAP_EXT_TAIL)) return &kTailExtension;
  if (is(CLAP_EXT_RENDER)) return &kRenderExtension;
  if (is(CLAP_EXT_GUI)) return gui_extension();
  if (is(CLAP_EXT_REMOTE_CONTROLS) || is(CLAP_EXT_REMOTE_CONTROLS_COMPAT)) {
    return &kRemoteControlsExtension;
  }
  return nullptr;
}

void PluginInstance::deliver_gestures(const clap_output_events_t* out) {
  // With nowhere to push, the queue is left untouched.
  if (out == nullptr || out->try_push == nullptr) return;
  while (const std::optional<GestureEvent> event = gestures_.front()) {
    bool pushed = false;
    if (event->kind == GestureEvent::Kind::Value) {
      clap_event_param_value_t value{};
      // Time 0 for each event keeps the list in time order while preserving queue order.
      value.header = {sizeof(value), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
      value.param_id = event->param_id;
      value.cookie = event->cookie;
      // -1 is the wildcard in these four fields: the value applies to the parameter as a whole,
      // not to one note.
      value.note_id = -1;
      value.port_index = -1;
      value.channel = -1;
      value.key = -1;
      value.value = event->value;
      pushed = out->try_push(out, &value.header);
    } else {
      clap_event_param_gesture_t gesture{};
      const auto type = static_cast<std::uint16_t>(event->kind == GestureEvent::Kind::Begin
                                                       ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                       : CLAP_EVENT_PARAM_GESTURE_END);
      gesture.header = {sizeof(gesture), 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
      gesture.param_id = event->param_id;
      pushed = out->try_push(out, &gesture.header);
    }
    if (!pushed) return;  // the host's list is full: the rest waits for the next call
    // Dropped only once the host has accepted it. If Begin and Value fit but End does not, End is
    // first in the next call.
    gestures_.drop_front();
  }
}

}  // namespace fw
