/*
 * Replaces an unusable pitch with a default and combines a band's gains into one finite dB value
 * for display.
 */
#include "tessork/ui/band_values.h"

#include <algorithm>
#include <cmath>

namespace tessork {

namespace {

constexpr double kSmallestGain = 1e-6;  // -120 dB: a full cut at full depth stays finite

}  // namespace

float label_pitch(float band_pitch) {
  return std::isfinite(band_pitch) && band_pitch > 0 ? band_pitch : kPitchBeforeFirstNote;
}

float shown_gain_db(float compressor_db, float band_gain_db, float depth_percent) {
  if (!std::isfinite(compressor_db) || !std::isfinite(band_gain_db) ||
      !std::isfinite(depth_percent)) {
    return 0.0f;
  }
  // +6 dB is about 1.995 linear; at 50 % depth that becomes 1.498, or +3.5 dB, not +3.
  const double linear = std::pow(10.0, (double{compressor_db} + band_gain_db) / 20);
  const double scaled = 1 + (linear - 1) * depth_percent / 100;
  return static_cast<float>(20 * std::log10(std::max(kSmallestGain, scaled)));
}

}  // namespace tessork
