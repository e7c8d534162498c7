// Runs a whole recorded buffer through a fresh engine, as a host would: runs of frames cut at note
// events and telemetry snapshots. [any thread, one call at a time]
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/dsp/status.h"
#include "common/dsp/testing/test_signals.h"
#include "tessork/core/settings.h"
#include "tessork/core/telemetry.h"

namespace tessork {

struct OfflineRequest {
  float sample_rate = 48000.0f;
  Settings settings{};
  std::span<const float> left;
  std::span<const float> right;                 // empty for mono
  std::span<const dsp::test::NoteEvent> notes;  // in time order
  bool telemetry = false;                       // a snapshot every sample rate ÷ 30 frames
};

struct OfflineResult {
  std::vector<float> left;
  std::vector<float> right;  // empty for mono
  std::vector<Telemetry> telemetry;
  std::uint32_t latency = 0;
};

// Fails with the engine's or the settings' message; a right channel of another length than the
// left fails with "channel lengths differ".
dsp::Result<OfflineResult> render_offline(const OfflineRequest& request);

}  // namespace tessork
