// One-pole smoothing: a value v follows its target t by v ← v + (t − v) · c once per frame, with
//   c(T) = 1 − exp(−1 / (T · 0.001 · fs))   for a time constant of T ms at fs Hz,
// and c = 1 (an immediate move) when T is not above 0. Computed as −expm1 in double, since
// 1 − exp(x) in float loses most digits for the long times at high rates. [any thread]
#pragma once

#include <cmath>

namespace tessork {

inline float one_pole_coefficient(double time_ms, double sample_rate) {
  if (!(time_ms > 0.0)) return 1.0f;
  return static_cast<float>(-std::expm1(-1.0 / (time_ms * 0.001 * sample_rate)));
}

}  // namespace tessork
