// The static curve of the upward and downward compressor, on a smoothed band level P in dB:
//
//   lift = min((−42 − P) · 0.75 · up, 24) · s(v)   below −42 dB, v = clamp((P + 84) / 12, 0, 1)
//   cut  = (P + 30) · (−0.95) · down               above −30 dB
//   s(v) = v² (3 − 2v): full lift from −72 dB up, none at −84 dB and below, so the noise floor
//   and silence are never raised. Between −42 and −30 dB a band is left alone.
// `up` and `down` are fractions (0 … 1); the lift limit applies after scaling. [any thread]
#pragma once

#include <algorithm>

#include "tessork/core/simd.h"

namespace tessork {

struct GainLaw {
  static constexpr float kUpwardThreshold = -42.0f;
  static constexpr float kUpwardSlope = 0.75f;
  static constexpr float kLiftLimit = 24.0f;
  static constexpr float kFadeBottom = -84.0f;
  static constexpr float kFadeWidth = 12.0f;
  static constexpr float kDownwardThreshold = -30.0f;
  static constexpr float kDownwardSlope = -0.95f;

  static float gain_db(float level_db, float up, float down) {
    float lift = 0.0f;
    if (level_db < kUpwardThreshold) {
      const float v = std::clamp((level_db - kFadeBottom) / kFadeWidth, 0.0f, 1.0f);
      lift = std::min((kUpwardThreshold - level_db) * kUpwardSlope * up, kLiftLimit) *
             (v * v * (3.0f - 2.0f * v));
    }
    float cut = 0.0f;
    if (level_db > kDownwardThreshold)
      cut = (level_db - kDownwardThreshold) * kDownwardSlope * down;
    return lift + cut;
  }

  // The same curve on four bands at once; it multiplies by 1/12 where the scalar one divides,
  // so the two may differ in the last bit.
  static simd::F4 gain_db(simd::F4 level_db, float up, float down) {
    using simd::F4;
    const F4 v = simd::min(simd::max((level_db - kFadeBottom) * (1.0f / kFadeWidth), F4{}),
                           simd::splat(1.0f));
    const F4 lift =
        simd::min((kUpwardThreshold - level_db) * kUpwardSlope * up, simd::splat(kLiftLimit)) *
        (v * v * (3.0f - 2.0f * v));
    const F4 cut = (level_db - kDownwardThreshold) * kDownwardSlope * down;
    return simd::select_less(level_db, simd::splat(kUpwardThreshold), lift, F4{}) +
           simd::select_less(simd::splat(kDownwardThreshold), level_db, cut, F4{});
  }
};

}  // namespace tessork
