// VST3 hosts see every parameter as a normalised value 0..1. Floats are already normalised in
// the framework's host domain; a stepped parameter with step count s maps index k to k / s, and
// back by k = min(s, floor(n · (s + 1))), the interfaces' own rule, so every index owns an equal
// share of the range and k / s maps back to k. [any]
#pragma once

#include <algorithm>
#include <cmath>

#include "framework/params/param_info.h"

namespace fw::vst3_front {

// The framework's host value of a normalised value; NaN stays NaN, which parameters ignore.
inline double host_from_normalized(const ParamInfo& info, double normalized) {
  if (std::isnan(normalized)) return normalized;
  normalized = std::clamp(normalized, 0.0, 1.0);
  if (!info.stepped()) return normalized;
  const double steps = info.host_max();
  return std::min(steps, std::floor(normalized * (steps + 1.0)));
}

inline double normalized_from_host(const ParamInfo& info, double host) {
  if (info.stepped() && !(info.host_max() > 0.0)) return 0.0;
  const double normalized = info.stepped() ? host / info.host_max() : host;
  return std::isnan(normalized) ? 0.0 : std::clamp(normalized, 0.0, 1.0);
}

}  // namespace fw::vst3_front
