/*
 * Converts harmonics, decibels and band numbers to pixels within one rectangle, and a pointer's x
 * back to a harmonic. The constructor computes the five boundaries once and strips and markers
 * both read them, so they meet exactly; when an edge moves, a new object must be built to show it.
 */
#include "tessork/ui/band_geometry.h"

#include <algorithm>
#include <cmath>

namespace tessork {

namespace {

constexpr double kOctaves = 6;  // log2 of the top harmonic

}  // namespace

std::array<std::uint32_t, 3> edge_list(Edges edges) {
  return {edges.l, edges.m, edges.h};
}

// Computed in double, so the product cannot wrap as it could in 32 bits. Edge 4 gives sqrt(20),
// about 4.47.
double edge_boundary(std::uint32_t edge) {
  const double e = edge;
  return std::sqrt(e * (e + 1));
}

std::array<double, 5> band_boundaries(Edges edges) {
  return {1, edge_boundary(edges.l), edge_boundary(edges.m), edge_boundary(edges.h), kTopHarmonic};
}

BandGeometry::BandGeometry(const ui::Rect& rect, Edges edges)
    : rect_(rect), boundaries_(band_boundaries(edges)) {}

float BandGeometry::x(double harmonic) const {
  const double span = rect_.width() - 2 * kAxisInset;
  return static_cast<float>(rect_.min.x + kAxisInset +
                            span * std::log2(std::max(harmonic, 1.0)) / kOctaves);
}

// Not clamped: left of the inset gives less than 1, right of it more than 64, so a drag must limit
// the result itself. Halfway along the axis is 2^3 = 8.
double BandGeometry::harmonic_at(float x) const {
  const double span = rect_.width() - 2 * kAxisInset;
  return std::exp2(kOctaves * (x - (rect_.min.x + kAxisInset)) / span);
}

Span BandGeometry::strip(int band) const {
  const auto k = static_cast<std::size_t>(band);
  return {x(boundaries_[k]), x(boundaries_[k + 1])};
}

float BandGeometry::marker_x(int edge) const {
  return x(boundaries_[static_cast<std::size_t>(edge) + 1]);
}

bool BandGeometry::in_edge_zone(float y) const {
  return y < rect_.min.y + kEdgeZoneBottom;
}

ui::Rect BandGeometry::plot() const {
  return {ImVec2(rect_.min.x + kPlotSide, rect_.min.y + kPlotTop),
          ImVec2(rect_.max.x - kPlotSide, rect_.max.y - kPlotFoot)};
}

float BandGeometry::column_width() const {
  return plot().width() / 4;
}

float BandGeometry::column_left(int band) const {
  return plot().min.x + static_cast<float>(band) * column_width();
}

// NaN is caught first because std::clamp would pass it through. -42 dB gives 42 / 84, half the
// plot's height.
float BandGeometry::level_y(float db) const {
  const ui::Rect p = plot();
  const float v = std::isnan(db) ? kLevelFloor : std::clamp(db, kLevelFloor, 0.0f);
  return p.max.y - p.height() * (v - kLevelFloor) / -kLevelFloor;
}

// +12 dB gives 36 / 48, three quarters of the way up.
float BandGeometry::gain_y(float db) const {
  const ui::Rect p = plot();
  const float g = std::isnan(db) ? 0.0f : std::clamp(db, -kGainRange, kGainRange);
  return p.max.y - p.height() * (g + kGainRange) / (2 * kGainRange);
}

}  // namespace tessork
