#pragma once
// The level picture of `--plot`: input and output short-term level over time in dB, with the
// area between them tinted green where the plug-in raised the level (upward compression) and
// orange where it lowered it (downward compression). Drawn with cairo, encoded as PNG. [any]

#include <cstdint>
#include <string>
#include <vector>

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

// Where a time and a level land in the picture.
struct PlotFrame {
  double left, top, width, height;
  double seconds;  // time at the right edge
  double db_top, db_bottom;

  double x(double at_seconds) const { return left + width * at_seconds / seconds; }
  double y(double db) const;  // levels below db_bottom sit on the bottom edge
};

PlotFrame plot_frame(const LevelPlot& plot);
Result<std::vector<uint8_t>> draw_level_plot(const LevelPlot& plot);

// Frees the font caches cairo and fontconfig keep for the whole process, so leak checkers see
// a clean exit. Call once, after the last plot. [main]
void release_plot_caches();

}  // namespace render
