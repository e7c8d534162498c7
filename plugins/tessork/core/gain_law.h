// The static curve of the upward and downward compressor, on a smoothed band level P in dB:
//
//   lift = min((−42 − P) · 0.75 · up, 24) · s(v)   below −42 dB, v = clamp((P + 84) / 12, 0, 1)
//   cut  = (P + 30) · (−0.95) · down               above −30 dB
//   s(v) = v² (3 − 2v): full lift from −72 dB up, none at −84 dB and below, so the noise floor
//   and silence are never raised. Between −42 and −30 dB a band is left alone.
// `up` and `down` are fractions (0 … 1); the lift limit applies after scaling. [any thread]
#pragma once

#include <algorithm>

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

  // The same curve on any number of lanes, in place; it multiplies by 1/12 where the scalar one
  // divides, so the two may differ in the last bit.
  template <class V>
  [[gnu::always_inline]] static void gain_db(V& level_db, float up, float down) {
    const V zero{};
    V v = (level_db - kFadeBottom) * (1.0f / kFadeWidth);
    v = v < zero ? zero : v;
    v = v < 1.0f ? v : zero + 1.0f;
    V lift = (kUpwardThreshold - level_db) * kUpwardSlope * up;
    lift = lift < kLiftLimit ? lift : zero + kLiftLimit;
    lift *= v * v * (3.0f - 2.0f * v);
    const V cut = (level_db - kDownwardThreshold) * kDownwardSlope * down;
    level_db =
        (level_db < kUpwardThreshold ? lift : zero) + (kDownwardThreshold < level_db ? cut : zero);
  }
};

}  // namespace tessork
