#pragma once
// The picture of `--plot`. Above: input and output short-term level over time in dB, with the
// area between them tinted green where the plug-in raised the level (upward compression) and
// orange where it lowered it (downward compression). Below, on the same time axis: the gain
// map, which shows which frequencies moved. Drawn with cairo, encoded as PNG. [any]

#include <cstdint>
#include <string>
#include <vector>

#include "gain_map.h"
#include "result.h"

namespace render {

inline constexpr int kPlotWidth = 1200;
inline constexpr int kPlotHeight = 560;

struct LevelPlot {
  std::string title;
  double hop_seconds = 0;
  std::vector<double> input_db;  // one value per hop; -infinity for silence
  std::vector<double> output_db;
};

// Where a time and a level land in the level panel.
struct PlotFrame {
  double left, top, width, height;
  double seconds;  // time at the right edge
  double db_top, db_bottom;

  double x(double at_seconds) const { return left + width * at_seconds / seconds; }
  double y(double db) const;  // levels below db_bottom sit on the bottom edge
};

// Where a time and a frequency land in the gain-map panel.
struct MapFrame {
  double left, top, width, height;
  double seconds;  // time at the right edge

  double x(double at_seconds) const { return left + width * at_seconds / seconds; }
  double y(double hz) const;  // logarithmic, kBandLowHz at the bottom edge
};

PlotFrame plot_frame(const LevelPlot& plot);
// The gain-map panel under it, on the same time axis.
MapFrame map_frame(const LevelPlot& plot);
Result<std::vector<uint8_t>> draw_render_plot(const LevelPlot& plot, const GainMap& gain_map);

// Frees the font caches cairo and fontconfig keep for the whole process, so leak checkers see
// a clean exit. Call once, after the last plot. [main]
void release_plot_caches();

}  // namespace render
