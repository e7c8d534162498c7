#pragma once
// The gain map: for every time × frequency cell, how much louder (or quieter) the output is
// than the input, in dB, from the band powers of the two aligned streams. It compares audio
// only, so it works for any plug-in. Cells whose input lies more than kGainMapFloorDb below
// the loudest input cell carry no reliable ratio (noise, leakage, silence) and are NaN. [any]

#include <cstddef>
#include <vector>

#include "band_spectrum.h"

namespace render {

inline constexpr double kGainMapFloorDb = 60;

struct GainMap {
  double hop_seconds = 0;  // column j is centred on j · hop_seconds
  size_t columns = 0;
  std::vector<double> edges_hz;  // rows + 1, rising
  std::vector<float> gain_db;    // columns × rows, column by column; NaN below the floor

  size_t rows() const { return edges_hz.empty() ? 0 : edges_hz.size() - 1; }
  float at(size_t column, size_t row) const { return gain_db[column * rows() + row]; }
  // The row holding `hz`, or rows() outside the map.
  size_t row_of(double hz) const;
  // The column whose centre is nearest `seconds`, clamped to the map.
  size_t column_at(double seconds) const;
};

// Both spectra must have measured the same number of frames at the same rate.
GainMap compare_spectra(const BandSpectrum& input, const BandSpectrum& output);

}  // namespace render
