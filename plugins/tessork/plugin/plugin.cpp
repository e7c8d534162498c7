#include "tessork/plugin/plugin.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tessork/plugin/editor_bridge.h"

namespace tessork {
namespace {

// sample rate / 30, truncated; negative gives 0 and beyond the range the largest value.
std::uint64_t telemetry_period_for(float sample_rate) {
  const double period = std::trunc(static_cast<double>(sample_rate) / 30.0);
  if (!(period > 0.0)) return 0;
  constexpr auto kLargest = std::numeric_limits<std::uint64_t>::max();
  return period >= static_cast<double>(kLargest) ? kLargest : static_cast<std::uint64_t>(period);
}

}  // namespace

Plugin::Plugin()
    : params_(std::make_shared<PluginParams>()),
      param_set_(params_->list()),
      telemetry_(std::make_shared<TelemetryQueue>()) {}

bool Plugin::initialize(const fw::AudioSetup& setup) {
  const auto sample_rate = static_cast<float>(setup.sample_rate);
  auto built = Engine::create(sample_rate, setup.channels);
  if (!built.has_value()) return false;
  if (!built.value().apply(params_->to_settings())) return false;
  telemetry_period_ = telemetry_period_for(sample_rate);
  engine_.emplace(std::move(built).value());
  return true;
}

void Plugin::reset() {
  if (engine_) engine_->reset();
  sample_counter_ = 0;
}

std::shared_ptr<fw::EditorDelegate> Plugin::editor() {
  return std::make_shared<EditorBridge>(params_, telemetry_);
}

std::uint32_t Plugin::latency() const {
  return engine_ ? engine_->latency() : 0;
}

void Plugin::deliver(const fw::NoteEvent& note) {
  if (note.kind == fw::NoteKind::On && note.velocity > 0.0f) {
    engine_->note_on(note.key);
  } else {
    engine_->note_off(note.key);
  }
}

// Frames run through the engine in stretches between note events and telemetry points, which is
// sample for sample what running them one by one gives (the engine promises bit-identity).
fw::ProcessStatus Plugin::process(std::span<float* const> channels, std::uint32_t frames,
                                  std::span<const fw::NoteEvent> notes) {
  if (!engine_) return fw::ProcessStatus::Normal;
  Engine& engine = *engine_;
  (void)engine.apply(params_->to_settings());  // a refused record keeps the previous one

  float* left = channels[0];
  float* right = engine.channels() == 2 && channels.size() > 1 ? channels[1] : nullptr;
  std::size_t next = 0;
  std::uint32_t i = 0;
  while (i < frames) {
    for (; next < notes.size() && notes[next].offset <= i; ++next) deliver(notes[next]);
    std::uint64_t end = next < notes.size() ? std::min(notes[next].offset, frames) : frames;
    // A counter left beyond a shorter period by a new sample rate publishes after one frame.
    const std::uint64_t to_telemetry =
        telemetry_period_ > sample_counter_ ? telemetry_period_ - sample_counter_ : 1;
    end = std::min<std::uint64_t>(end, i + to_telemetry);
    const auto length = static_cast<std::uint32_t>(end - i);
    engine.process(left + i, right != nullptr ? right + i : nullptr, left + i,
                   right != nullptr ? right + i : nullptr, length);
    sample_counter_ += length;
    if (sample_counter_ >= telemetry_period_) {
      telemetry_->push(engine.telemetry());
      sample_counter_ = 0;
    }
    i += length;
  }
  return fw::ProcessStatus::KeepAlive;
}

}  // namespace tessork
