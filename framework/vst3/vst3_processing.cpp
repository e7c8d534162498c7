// Processing of a Vst3Plugin. setupProcessing builds the processor for the host's rate and block
// size, so the latency is right before activation, as hosts read it then; a rate the processor
// refuses keeps the previous build, and activation still succeeds, as hosts require. Parameter
// queues apply before the block, each at its last point: the value the host's curve reaches at
// the block's end, as the CLAP front applies a block's parameter events before it, so both
// formats play the same values. Notes are sample-accurate.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "framework/plugin/block_io.h"
#include "framework/plugin/fpu_guard.h"
#include "framework/plugin/output_sanitizer.h"
#include "framework/vst3/interfaces/events.h"
#include "framework/vst3/interfaces/parameter_changes.h"
#include "framework/vst3/normalized.h"
#include "framework/vst3/vst3_plugin.h"

namespace fw::vst3_front {
namespace {

constexpr std::uint32_t kMaxFrames = INT32_MAX;

std::optional<NoteEvent> read_note(const vst3::Event& event) {
  if (event.busIndex != 0) return std::nullopt;
  const auto velocity = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
  if (event.type == vst3::Event::kNoteOnEvent) {
    const vst3::NoteOnEvent& note = event.noteOn;
    if (note.pitch < 0 || note.pitch > 127) return std::nullopt;
    return NoteEvent{0, NoteKind::On, static_cast<std::uint8_t>(note.pitch),
                     velocity(note.velocity)};
  }
  if (event.type == vst3::Event::kNoteOffEvent) {
    const vst3::NoteOffEvent& note = event.noteOff;
    if (note.pitch < 0 || note.pitch > 127) return std::nullopt;
    return NoteEvent{0, NoteKind::Off, static_cast<std::uint8_t>(note.pitch),
                     velocity(note.velocity)};
  }
  return std::nullopt;
}

// Whether every sample of the block is zero: the host may then skip what follows the plug-in.
bool silent(const float* samples, std::uint32_t frames) {
  return std::all_of(samples, samples + frames, [](float s) { return s == 0.0f; });
}

}  // namespace

AudioSetup Vst3Plugin::wanted_setup() const {
  const std::uint32_t config = config_.load();
  return AudioSetup{sample_rate_, 1, max_frames_, config, product_.configs[config].channels};
}

vst3::tresult Vst3Plugin::canProcessSampleSize(vst3::int32 size) {
  return size == vst3::SymbolicSampleSizes::kSample32 ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::setupProcessing(vst3::ProcessSetup& setup) {
  if (!initialized() || active()) return vst3::kResultFalse;
  if (setup.symbolicSampleSize != vst3::SymbolicSampleSizes::kSample32 ||
      setup.maxSamplesPerBlock < 1 ||
      !(setup.sampleRate > 0.0 && std::isfinite(setup.sampleRate))) {
    return vst3::kResultFalse;
  }
  const double rate = std::exchange(sample_rate_, setup.sampleRate);
  const std::uint32_t frames = std::exchange(
      max_frames_, std::min(static_cast<std::uint32_t>(setup.maxSamplesPerBlock), kMaxFrames));
  if (core_.initialize(wanted_setup()) != Outcome::Failed) return vst3::kResultOk;
  // The previous setup stays in force, as the processor keeps its previous build.
  sample_rate_ = rate;
  max_frames_ = frames;
  return vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::setActive(vst3::TBool state) {
  if (!initialized()) return vst3::kNotInitialized;
  if (state == 0) {
    phase_ = Phase::Initialized;
    return vst3::kResultOk;
  }
  if (active()) return vst3::kResultOk;
  // An arrangement chosen after setupProcessing needs a build of its own width.
  const AudioSetup wanted = wanted_setup();
  const AudioSetup& built = core_.setup();
  if (sample_rate_ > 0.0 &&
      (built.sample_rate != wanted.sample_rate || built.max_frames != wanted.max_frames ||
       built.channels != wanted.channels || built.config != wanted.config)) {
    core_.initialize(wanted);
  }
  phase_ = Phase::Active;
  return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::setProcessing(vst3::TBool state) {
  if (!active()) return state == 0 ? vst3::kResultOk : vst3::kResultFalse;
  if (state != 0 && phase_.load() != Phase::Processing) core_.reset();
  phase_ = state != 0 ? Phase::Processing : Phase::Active;
  return vst3::kResultOk;
}

vst3::uint32 Vst3Plugin::getLatencySamples() {
  return core_.latency();
}

vst3::uint32 Vst3Plugin::getTailSamples() {
  return tail_infinite_.load() ? vst3::kInfiniteTail : vst3::kNoTail;
}

void Vst3Plugin::apply_parameter_changes(vst3::IParameterChanges* changes) {
  if (changes == nullptr) return;
  const vst3::int32 count = changes->getParameterCount();
  for (vst3::int32 i = 0; i < count; ++i) {
    vst3::IParamValueQueue* queue = changes->getParameterData(i);
    if (queue == nullptr) continue;
    Param* param = params_.find(queue->getParameterId());
    const vst3::int32 points = queue->getPointCount();
    vst3::int32 offset = 0;
    vst3::ParamValue value = 0.0;
    if (param == nullptr || points < 1 ||
        queue->getPoint(points - 1, offset, value) != vst3::kResultOk) {
      continue;
    }
    param->set_host_value(host_from_normalized(param->info(), value));
  }
}

bool Vst3Plugin::run_processor(float* const* channels, std::uint32_t frames,
                               vst3::IEventList* events, ProcessStatus& status) {
  const std::uint32_t width = core_.setup().channels;
  return core_.try_run([&](Processor& processor) {
    auto run = [&](std::uint32_t start, std::uint32_t length, std::span<const NoteEvent> notes) {
      if (process_piece(processor, channels, width, start, length, notes)) {
        status = ProcessStatus::KeepAlive;
      }
    };
    pieces_.start(frames);
    const vst3::int32 count = events != nullptr ? events->getEventCount() : 0;
    for (vst3::int32 i = 0; i < count; ++i) {
      vst3::Event event{};
      if (events->getEvent(i, event) != vst3::kResultOk) continue;
      if (const auto note = read_note(event)) {
        pieces_.add(static_cast<std::uint32_t>(std::max(event.sampleOffset, 0)), *note, run);
      }
    }
    pieces_.finish(run);
  });
}

vst3::tresult Vst3Plugin::process(vst3::ProcessData& data) {
  if (!active()) return vst3::kResultFalse;
  if (data.symbolicSampleSize != vst3::SymbolicSampleSizes::kSample32)
    return vst3::kInvalidArgument;
  apply_parameter_changes(data.inputParameterChanges);
  // A call without samples only moves parameter values: the host's flush.
  if (data.numSamples <= 0 || data.numOutputs < 1 || data.outputs == nullptr) {
    return vst3::kResultOk;
  }
  const auto frames = static_cast<std::uint32_t>(data.numSamples);
  vst3::AudioBusBuffers& out = data.outputs[0];
  if (out.numChannels < 1 || out.channelBuffers32 == nullptr) return vst3::kResultOk;
  const auto out_channels = static_cast<std::uint32_t>(out.numChannels);
  for (std::uint32_t c = 0; c < out_channels; ++c) {
    if (out.channelBuffers32[c] == nullptr) return vst3::kResultOk;
  }
  const FpuGuard fpu;

  // Input into output, then the processor works in place on the output.
  const std::uint32_t width = core_.setup().channels;
  const vst3::AudioBusBuffers* in =
      data.numInputs >= 1 && data.inputs != nullptr ? data.inputs : nullptr;
  const bool has_input = in != nullptr && in->numChannels > 0;
  copy_input(out.channelBuffers32, out_channels, has_input ? in->channelBuffers32 : nullptr,
             has_input ? static_cast<std::uint32_t>(in->numChannels) : 0, width, frames);

  ProcessStatus status = ProcessStatus::Normal;
  if (out_channels >= width) run_processor(out.channelBuffers32, frames, data.inputEvents, status);
  out.silenceFlags = 0;
  for (std::uint32_t c = 0; c < out_channels; ++c) {
    sanitize_output(out.channelBuffers32[c], frames);
    if (c < 64 && silent(out.channelBuffers32[c], frames)) out.silenceFlags |= vst3::uint64{1} << c;
  }
  if (status == ProcessStatus::KeepAlive) tail_infinite_ = true;
  return vst3::kResultOk;
}

}  // namespace fw::vst3_front
