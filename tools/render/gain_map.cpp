/*
 * Divides the output's band powers by the input's, cell by cell, into gains in dB.
 * compare_spectra() takes two passes, because the loudest input cell must be known before the
 * floor can be set. The lookups turn a frequency or a time into a row or column.
 */
#include "gain_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

size_t GainMap::row_of(double hz) const {
  const auto above = std::upper_bound(edges_hz.begin(), edges_hz.end(), hz);
  // With edges 20, 40 and 80, 50 Hz gives row 1, while 80 Hz itself already lies outside.
  if (above == edges_hz.begin() || above == edges_hz.end()) return rows();
  return static_cast<size_t>(above - edges_hz.begin()) - 1;
}

size_t GainMap::column_at(double seconds) const {
  if (columns == 0) return 0;
  const double index = std::round(seconds / hop_seconds);
  return static_cast<size_t>(std::clamp(index, 0.0, static_cast<double>(columns) - 1));
}

GainMap compare_spectra(const BandSpectrum& input, const BandSpectrum& output) {
  const BandLayout& layout = input.layout();
  GainMap map{
      layout.hop_seconds(), std::min(input.columns(), output.columns()), layout.edges_hz, {}};
  const size_t rows = map.rows();
  float loudest = 0;
  for (size_t c = 0; c < map.columns; ++c) {
    for (size_t r = 0; r < rows; ++r) loudest = std::max(loudest, input.power(c, r));
  }
  const double floor = loudest * std::pow(10.0, -kGainMapFloorDb / 10);
  map.gain_db.reserve(map.columns * rows);
  for (size_t c = 0; c < map.columns; ++c) {
    for (size_t r = 0; r < rows; ++r) {
      const double in = input.power(c, r);
      const double out = output.power(c, r);
      // A power ratio of 4 gives about +6 dB. Silent output over audible input gives minus
      // infinity, not NaN.
      map.gain_db.push_back(in > floor && in > 0 ? static_cast<float>(10 * std::log10(out / in))
                                                 : std::numeric_limits<float>::quiet_NaN());
    }
  }
  return map;
}

}  // namespace render
