/*
 * Builds the display's strings through one bounded snprintf helper. Frequencies are the pitch
 * times the same band_boundaries that place the markers, so the Hz shown match the drawn edges.
 */
#include "tessork/ui/band_text.h"

#include <algorithm>
#include <cstdio>

#include "tessork/core/gain_law.h"
#include "tessork/ui/band_geometry.h"

namespace tessork {

namespace {

// snprintf into a string; every text here fits the buffer, and a longer one would be cut.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[160];
  const int n = std::snprintf(text, sizeof text, pattern, args...);
  // snprintf returns the length the whole text needs, not what it wrote: 200 would mean 159
  // characters stored, so the length is capped. A negative result is a formatting error and gives
  // an empty string.
  if (n < 0) return {};
  return std::string(text, std::min(static_cast<std::size_t>(n), sizeof text - 1));
}

}  // namespace

std::string strip_label(const Settings& settings, int band) {
  return format("BAND %d \u00B7 %s", band + 1, settings.band_label(band).c_str());
}

std::string value_label(const Settings& settings, int band, float gain_db) {
  return format("%s \u00B7 %+.1f dB", settings.band_label(band).c_str(), double{gain_db});
}

std::string frequency_label(Edges edges, int band, float f0) {
  const std::array<double, 5> b = band_boundaries(edges);
  const auto k = static_cast<std::size_t>(band);
  // The top band is shown without an upper limit, so b[4] is not used. With the high edge at 16
  // and 55 Hz: 55 * sqrt(272) is about 907.
  if (band == 3) return format("%.0f Hz +", f0 * b[3]);
  return format("%.0f\u2013%.0f Hz", f0 * b[k], f0 * b[k + 1]);
}

std::string edge_hint(std::uint32_t edge, float f0) {
  return format("Edge between harmonics %u and %u: %.0f Hz on this note. Drag to move it.", edge,
                edge + 1, f0 * edge_boundary(edge));
}

std::string plot_hint() {
  return format(
      "Level plus Drive (steel) against the upward (blue) and downward (pink) thresholds; bar: "
      "band gain. Lift is at most %.0f dB.",
      double{GainLaw::kLiftLimit});
}

}  // namespace tessork
