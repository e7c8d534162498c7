// Where the harmonic band display puts things, as plain arithmetic on its rectangle and the
// normalised edges: the harmonic axis, the band boundaries, the strips and markers above, and the
// level plot below with its two scales. Drawing, pointer input and tests all place by these
// numbers. [any]
#pragma once

#include <array>
#include <cstdint>

#include "common/ui/rect.h"
#include "tessork/core/settings.h"

namespace tessork {

inline constexpr double kTopHarmonic = 64;  // the right end of the axis, six octaves up

// The three edges in order: low, mid, high.
std::array<std::uint32_t, 3> edge_list(Edges edges);

// Where the band ending at harmonic `edge` meets the next: the geometric mean of `edge` and
// `edge` + 1, so the boundary sits between the two harmonics on the logarithmic axis.
double edge_boundary(std::uint32_t edge);

// 1, the three edge boundaries, 64: band k spans entries k to k + 1.
std::array<double, 5> band_boundaries(Edges edges);

struct Span {
  float from;
  float to;
};

class BandGeometry {
 public:
  // Offsets from the display's top edge (y0) or bottom edge (y1), in pixels.
  static constexpr float kAxisInset = 16;  // harmonic 1 and 64 from the left and right edges
  static constexpr float kTextInset = 8;   // titles and scale labels from the left and right edges
  static constexpr float kHarmonicTitleTop = 6;
  static constexpr float kStripLabelBottom = 38;
  static constexpr float kStripTop = 40;
  static constexpr float kBaseline = 62;  // the strips' bottom and the ruler's baseline
  static constexpr float kTickLabelTop = 65;
  static constexpr float kMarkerTop = 36;
  static constexpr float kMarkerBottom = 64;
  static constexpr float kEdgeZoneBottom = 78;
  static constexpr float kPlotTitleTop = 80;
  static constexpr float kPlotTop = 96;
  static constexpr float kPlotFoot = 34;  // from y1
  static constexpr float kPlotSide = 40;  // from x0 and x1
  static constexpr float kValueLabelGap = 6;
  static constexpr float kFrequencyLabelGap = 20;

  // The level scale runs from -84 dB at the plot's bottom to 0 dB at its top; the gain scale
  // from -24 dB to +24 dB.
  static constexpr float kLevelFloor = -84;
  static constexpr float kGainRange = 24;

  // `rect` must be wider than the axis's two insets.
  BandGeometry(const ui::Rect& rect, Edges edges);

  const ui::Rect& rect() const { return rect_; }
  float x(double harmonic) const;     // below harmonic 1 counts as 1
  double harmonic_at(float x) const;  // the inverse of x()
  const std::array<double, 5>& boundaries() const { return boundaries_; }
  Span strip(int band) const;      // 0 to 3
  float marker_x(int edge) const;  // 0 to 2, unrounded
  bool in_edge_zone(float y) const;

  ui::Rect plot() const;
  float column_width() const;
  float column_left(int band) const;
  float level_y(float db) const;  // clamped to the plot; NaN at the bottom
  float gain_y(float db) const;   // clamped to the plot; NaN at 0 dB

 private:
  ui::Rect rect_;
  std::array<double, 5> boundaries_;
};

}  // namespace tessork
