// The tracker's front end: a fourth-order low-pass pre-filter, decimation by D without averaging,
// the ring of the latest N decimated samples and the hop counter.
//
//   D = max(1, round(fs / analysis_rate))   r = fs / D          T = ceil(r / min_hz)
//   N = 2T + 3                              H = max(1, floor(5 r / 1000))
//   latency = N · D input samples           shortest lag = max(2, floor(r / max_hz))
//
// At 48 kHz: D 8, r 6000, T 200, N 403, H 30, latency 3224, shortest lag 12.
// [audio thread; sizes fixed and buffers allocated at construction]
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "common/dsp/tracker_config.h"

namespace dsp {

// |v| below 1e-30 becomes 0, so filter tails never linger as denormals when the processor's
// flush-to-zero mode is off (tests, benchmarks); far below anything audible.
inline float flush_tiny(float v) {
  return std::fabs(v) < 1e-30f ? 0.0f : v;
}

// One second-order section in transposed direct form II.
struct Biquad {
  float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;  // coefficients (a0 = 1)
  float z1 = 0.0f, z2 = 0.0f;                                   // state

  // The audio-EQ cookbook low-pass with Q = 1/√2; the corner is limited to 1e-5 … 0.49 of fs.
  static Biquad lowpass(float sample_rate, float hz);

  float tick(float in) {
    const float out = b0 * in + z1;
    z1 = b1 * in - a1 * out + z2;
    z2 = b2 * in - a2 * out;
    return out;
  }
  void clear() { z1 = z2 = 0.0f; }
};

// The sizes fixed at construction. Float results are rounded half away from zero (D) or floored
// / ceiled as the rule says, and converted to unsigned saturating at 0 and at the maximum.
struct FrontEndSizes {
  std::uint64_t decimation = 1;    // D
  float decimated_rate = 0.0f;     // r = fs / D
  std::uint64_t longest_lag = 0;   // T
  std::uint64_t window = 0;        // N = 2T + 3, ring and window length
  std::uint64_t hop = 1;           // H, decimated samples per analysis
  std::uint64_t latency = 0;       // N · D input samples
  std::uint64_t shortest_lag = 2;  // the shortest lag the detector searches

  // `sample_rate` is used as given: the Tracker clamps it first (clamp_tracker_rate).
  static FrontEndSizes compute(float sample_rate, const TrackerConfig& config);
};

// Float to unsigned 64-bit, saturating: NaN and negative values give 0.
std::uint64_t saturate_u64(double v);

class FrontEnd {
 public:
  FrontEnd(float sample_rate, const TrackerConfig& config);

  const FrontEndSizes& sizes() const { return sizes_; }

  // Step 1 of Tracker::process: both sections in turn; returns y.
  float filter(float x) { return s2_.tick(s1_.tick(x)); }

  // Step 3: every D-th call writes y to the ring; returns true when that write ends a hop
  // (every H × D calls). Also flushes tiny filter states there, off the per-sample path: a
  // decaying tail reaches exact zero instead of lingering as denormals.
  bool push(float y) {
    if (++decimation_phase_ < sizes_.decimation) return false;
    decimation_phase_ = 0;
    flush_states();
    ring_[write_position_] = y;
    if (++write_position_ == sizes_.window) write_position_ = 0;
    if (++hop_phase_ < sizes_.hop) return false;
    hop_phase_ = 0;
    return true;
  }

  // window[j] = ring[(write position + j) mod N], oldest first; `window` holds N floats.
  void copy_window(std::span<float> window) const;
  // The mean square of the oldest min(N, H) ring samples, summed oldest first.
  float oldest_hop_power() const;

  // Zeroes the filter states, the ring contents and both phases; keeps the write position.
  void reset();

  std::span<const float> ring() const { return ring_; }
  std::uint64_t write_position() const { return write_position_; }
  std::uint64_t decimation_phase() const { return decimation_phase_; }
  std::uint64_t hop_phase() const { return hop_phase_; }
  const Biquad& section(int i) const { return i == 0 ? s1_ : s2_; }

 private:
  void flush_states() {
    s1_.z1 = flush_tiny(s1_.z1);
    s1_.z2 = flush_tiny(s1_.z2);
    s2_.z1 = flush_tiny(s2_.z1);
    s2_.z2 = flush_tiny(s2_.z2);
  }

  FrontEndSizes sizes_;
  std::vector<float> ring_;
  Biquad s1_, s2_;
  std::uint64_t decimation_phase_ = 0;
  std::uint64_t write_position_ = 0;
  std::uint64_t hop_phase_ = 0;
};

}  // namespace dsp
