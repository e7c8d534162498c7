/*
 * Fixes the tracker's sizes and filter coefficients at construction, then serves reads of the
 * sample ring. The slot at write_position_ is the next to be overwritten and so holds the oldest
 * sample, which is why both the window copy and the silence measure start there.
 */
#include "common/dsp/front_end.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/dsp/portable_math.h"

namespace dsp {

std::uint64_t saturate_u64(double v) {
  if (!(v > 0.0)) return 0;  // also NaN
  // The bound is 2^64, the first double too large for the cast, which would be undefined there;
  // infinity from a division by zero also ends here.
  if (v >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

Biquad Biquad::lowpass(float sample_rate, float hz) {
  const float raw = hz / sample_rate;
  const float v = raw > 1e-5f ? std::min(raw, 0.49f) : 1e-5f;  // NaN lands on the floor
  const float w = 2.0f * std::numbers::pi_v<float> * v;
  const float cos_w = portable::cos(w);
  const float alpha = portable::sin(w) / std::numbers::sqrt2_v<float>;
  const float a0 = 1.0f + alpha;
  Biquad q;
  // The three b terms add up to 1 + a1 + a2, so a constant input passes at gain 1.
  q.b0 = (1.0f - cos_w) / 2.0f / a0;
  q.b1 = (1.0f - cos_w) / a0;
  q.b2 = q.b0;
  q.a1 = -2.0f * cos_w / a0;
  q.a2 = (1.0f - alpha) / a0;
  return q;
}

FrontEndSizes FrontEndSizes::compute(float sample_rate, const TrackerConfig& config) {
  FrontEndSizes s;
  s.decimation =
      std::max<std::uint64_t>(1, saturate_u64(std::round(sample_rate / config.analysis_rate)));
  s.decimated_rate = sample_rate / static_cast<float>(s.decimation);
  s.longest_lag = saturate_u64(std::ceil(s.decimated_rate / config.min_hz));
  s.window = 2 * s.longest_lag + 3;
  s.hop = std::max<std::uint64_t>(1, saturate_u64(std::floor(5.0f * s.decimated_rate * 0.001f)));
  s.latency = s.window * s.decimation;
  s.shortest_lag =
      std::max<std::uint64_t>(2, saturate_u64(std::floor(s.decimated_rate / config.max_hz)));
  return s;
}

// Member order matters: ring_ needs sizes_ ready, and s2_ copies s1_ while its state is still
// zero.
FrontEnd::FrontEnd(float sample_rate, const TrackerConfig& config)
    : sizes_(FrontEndSizes::compute(sample_rate, config)),
      ring_(sizes_.window, 0.0f),
      s1_(Biquad::lowpass(sample_rate, config.prefilter_hz)),
      s2_(s1_) {}

void FrontEnd::copy_window(std::span<float> window) const {
  // Two straight copies: from the write position to the end, then from the start.
  const auto first = static_cast<std::ptrdiff_t>(write_position_);
  const auto split = std::copy(ring_.begin() + first, ring_.end(), window.begin());
  std::copy(ring_.begin(), ring_.begin() + first, split);
}

float FrontEnd::oldest_hop_power() const {
  const std::uint64_t count = std::min(sizes_.window, sizes_.hop);
  float sum = 0.0f;
  std::uint64_t at = write_position_;
  for (std::uint64_t j = 0; j < count; ++j) {
    sum += ring_[at] * ring_[at];
    if (++at == sizes_.window) at = 0;
  }
  // count is never 0, since hop is at least 1 and window is odd.
  return sum / static_cast<float>(count);
}

// write_position_ can stay, because a ring of zeros reads the same from any start.
void FrontEnd::reset() {
  s1_.clear();
  s2_.clear();
  std::fill(ring_.begin(), ring_.end(), 0.0f);
  decimation_phase_ = 0;
  hop_phase_ = 0;
}

}  // namespace dsp
