// The plug-in object the framework drives: it owns the engine (built by initialize, replaced by
// the next successful one), turns the parameters into one Settings record per block, feeds note
// events and samples to the engine in step, and publishes a Telemetry record for the editor every
// sample rate / 30 samples.
// Construction, initialize, latency and fields: [main]. reset, process: [audio] (reset also
// [main] after a state load), serialised with initialize by the framework's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "framework/plugin/processor.h"
#include "tessork/core/engine.h"
#include "tessork/plugin/plugin_params.h"
#include "tessork/plugin/telemetry_queue.h"

namespace tessork {

class Plugin final : public fw::Processor {
 public:
  // Telemetry period before the first activation: 48 kHz / 30.
  static constexpr std::uint64_t kInitialTelemetryPeriod = 1600;

  Plugin();

  const fw::ParamSet& params() const override { return param_set_; }
  bool initialize(const fw::AudioSetup& setup) override;
  void reset() override;
  fw::ProcessStatus process(std::span<float* const> channels, std::uint32_t frames,
                            std::span<const fw::NoteEvent> notes) override;
  std::uint32_t latency() const override;
  fw::Fields save_fields() const override { return params_->save_fields(); }
  void load_fields(const fw::Fields& fields) override { params_->load_fields(fields); }
  // A new EditorBridge on the parameters and the telemetry queue.
  std::shared_ptr<fw::EditorDelegate> editor() override;

  // Shared with the editor.
  const std::shared_ptr<PluginParams>& plugin_params() const { return params_; }
  const std::shared_ptr<TelemetryQueue>& telemetry_queue() const { return telemetry_; }
  std::uint64_t telemetry_period() const { return telemetry_period_; }

 private:
  void deliver(const fw::NoteEvent& note);

  std::shared_ptr<PluginParams> params_;
  fw::ParamSet param_set_;
  std::shared_ptr<TelemetryQueue> telemetry_;
  std::optional<Engine> engine_;
  std::uint64_t sample_counter_ = 0;
  std::uint64_t telemetry_period_ = kInitialTelemetryPeriod;
};

}  // namespace tessork
