// Whatever a processor produced, no NaN, infinity or subnormal reaches the host: such samples
// become exact zeros. [audio]
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace fw {

inline void sanitize_output(float* samples, std::uint32_t frames) {
  for (std::uint32_t i = 0; i < frames; ++i) {
    const float magnitude = std::fabs(samples[i]);
    if (!(magnitude >= FLT_MIN && magnitude <= FLT_MAX)) samples[i] = 0.0f;
  }
}

}  // namespace fw
