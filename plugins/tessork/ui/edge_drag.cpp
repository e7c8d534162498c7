#include "tessork/ui/edge_drag.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessork {

namespace {

struct EdgeRange {
  double lowest;
  double highest;
};

constexpr std::array<EdgeRange, 3> kRanges = {EdgeRange{1, 8}, EdgeRange{2, 16}, EdgeRange{3, 48}};

constexpr std::uint32_t kHighestMid = 16;

// The midpoint between two markers is computed in floats, and its distances to them can differ
// in the last bit; closer than this counts as a tie.
constexpr float kTie = 1e-3f;

}  // namespace

int nearest_edge(const BandGeometry& geometry, float x) {
  int nearest = 0;
  float best = std::fabs(geometry.marker_x(0) - x);
  for (int edge = 1; edge < 3; ++edge) {
    const float distance = std::fabs(geometry.marker_x(edge) - x);
    if (distance < best - kTie) {
      nearest = edge;
      best = distance;
    }
  }
  return nearest;
}

std::uint32_t dragged_edge_value(int edge, double harmonic) {
  const EdgeRange range = kRanges[static_cast<std::size_t>(edge)];
  // std::round takes halves away from zero: a pointer exactly on harmonic j makes the edge j.
  const double n = std::round(harmonic - 0.5);
  return static_cast<std::uint32_t>(std::clamp(n, range.lowest, range.highest));
}

void move_edge(Settings& settings, int edge, std::uint32_t value) {
  switch (edge) {
    case 0:
      settings.low = value;
      break;
    case 1:
      settings.mid = value;
      break;
    default:
      settings.high = value;
      break;
  }
  const Edges e = settings.edges();
  settings.low = e.l;
  settings.mid = std::min(e.m, kHighestMid);
  settings.high = e.h;
}

}  // namespace tessork
