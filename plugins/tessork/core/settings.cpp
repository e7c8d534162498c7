/*
 * Checks one settings record against fixed ranges, then turns its three band limits into ordered
 * edges and into text. The limits are checked one by one, so low 8 with mid 2 passes validate();
 * edges() puts them in order, and band_label() reads only the ordered edges.
 */
#include "tessork/core/settings.h"

#include <algorithm>
#include <cmath>

namespace tessork {
namespace {

bool within(float v, float lo, float hi) {
  return v >= lo && v <= hi;
}
bool within(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) {
  return v >= lo && v <= hi;
}

}  // namespace

dsp::Status Settings::validate() const {
  if (const dsp::Status pitch_status = pitch.validate(); !pitch_status) return pitch_status;

  // A NaN fails both comparisons in within(), so the range test would refuse it too; testing
  // finiteness first gives it a message of its own.
  const std::array<float, 12> floats = {gains[0], gains[1], gains[2], gains[3], depth, time,
                                        upward,   downward, drive,    smooth,   gate,  output};
  if (!std::all_of(floats.begin(), floats.end(), [](float v) { return std::isfinite(v); })) {
    return dsp::Status::error("non-finite setting");
  }

  const bool gains_ok =
      std::all_of(gains.begin(), gains.end(), [](float g) { return within(g, -24.0f, 24.0f); });
  const bool in_range =
      within(low, 1u, 8u) && within(mid, 2u, 16u) && gains_ok && within(high, 3u, 48u) &&
      within(depth, 0.0f, 100.0f) && within(time, 10.0f, 1000.0f) && within(upward, 0.0f, 100.0f) &&
      within(downward, 0.0f, 100.0f) && within(drive, -24.0f, 24.0f) &&
      within(smooth, 0.0f, 100.0f) && within(gate, -60.0f, -20.0f) && within(output, -24.0f, 24.0f);
  if (!in_range) return dsp::Status::error("setting out of range");
  return dsp::Status::ok();
}

Edges Settings::edges() const {
  const std::uint32_t l = low == 0 ? 1 : std::min(low, 8u);
  // An edge that is not above the one below is pushed past it: low 8, mid 2, high 3 become 8, 9,
  // 10.
  const std::uint32_t m = std::max(mid, l + 1);
  const std::uint32_t h = std::max(high, m + 1);
  return {l, m, h};
}

std::string Settings::band_label(int band) const {
  const Edges e = edges();
  const std::array<std::uint32_t, 3> edge = {e.l, e.m, e.h};
  // The clamps keep the index within 0..2: a band below 0 reads as band 0, one above 3 as band 3.
  const std::uint32_t lower =
      band <= 0 ? 1 : edge[static_cast<std::size_t>(std::min(band, 3)) - 1] + 1;
  if (band >= 3) return std::to_string(lower) + "+";
  const std::uint32_t upper = edge[static_cast<std::size_t>(std::max(band, 0))];
  if (upper == lower) return std::to_string(lower);
  return std::to_string(lower) + "\u2013" + std::to_string(upper);
}

}  // namespace tessork
