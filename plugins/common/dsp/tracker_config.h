// The constant configuration of the pitch tracker: the detectable range, the pre-filter corner
// and the target rate after decimation. The engine always passes kDefaultTrackerConfig.
// [any thread; plain data]
#pragma once

namespace dsp {

struct TrackerConfig {
  float min_hz = 30.0f;           // lowest fundamental: sets the longest lag and the window
  float max_hz = 500.0f;          // highest fundamental: sets the shortest lag
  float prefilter_hz = 1000.0f;   // corner of the fourth-order low-pass pre-filter
  float analysis_rate = 6000.0f;  // target rate after decimation, samples per second

  // The record with every field that is not finite and positive replaced by its default, and
  // `min_hz` at least 1 Hz, so that no configuration can size a buffer absurdly. The default
  // record is returned unchanged.
  constexpr TrackerConfig sanitised() const {
    const TrackerConfig d{};
    const auto ok = [](float v) { return v > 0.0f && v <= 3.0e38f; };  // false for NaN and inf
    TrackerConfig c = *this;
    if (!ok(c.min_hz) || c.min_hz < 1.0f) c.min_hz = d.min_hz;
    if (!ok(c.max_hz)) c.max_hz = d.max_hz;
    if (!ok(c.prefilter_hz)) c.prefilter_hz = d.prefilter_hz;
    if (!ok(c.analysis_rate)) c.analysis_rate = d.analysis_rate;
    return c;
  }
};

inline constexpr TrackerConfig kDefaultTrackerConfig{};

// The host rates the tracker is specified for. A rate outside (or NaN) is clamped into this range
// before anything is sized: the tracker then behaves exactly as at the clamped rate (its latency
// and time constants are those of that rate). The engine rejects such rates before it builds a
// tracker, so this only keeps a misuse from sizing buffers absurdly.
inline constexpr float kMinTrackerRate = 8000.0f;
inline constexpr float kMaxTrackerRate = 768000.0f;

constexpr float clamp_tracker_rate(float sample_rate) {
  if (!(sample_rate >= kMinTrackerRate)) return kMinTrackerRate;  // also NaN
  if (sample_rate > kMaxTrackerRate) return kMaxTrackerRate;
  return sample_rate;
}

}  // namespace dsp
