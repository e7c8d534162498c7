// A gate level in dB turned into linear thresholds on the envelope, once per gate change, so that
// no sample takes a logarithm: with L(v) = 20·log10(max(v, kLevelFloor)),
//   v > open_above  ⟺ L(v) > gate          max(v, floor) < close_below ⟺ L(v) < gate − 6
// and silence_power = 10^((gate − 6) / 10), the mean-square level below which a hop is silent.
// Each threshold starts from the power of ten and is nudged one float at a time (64 at most each
// way) until the comparison in floats agrees. [any thread]
#pragma once

namespace dsp {

inline constexpr float kLevelFloor = 1e-9f;  // the envelope floor of the level in dB

struct GateLevel {
  float open_above = 0.0f;
  float close_below = 0.0f;
  float silence_power = 0.0f;

  static GateLevel of(float gate_db);
};

// L(v) above, in float.
float db_level(float v);

}  // namespace dsp
