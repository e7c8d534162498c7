// Moving the band edges with the pointer: which edge a pointer picks, which edge value a drag
// asks for, and writing it into the Settings copy so the three edges stay in order. [any]
#pragma once

#include <cstdint>

#include "tessork/core/settings.h"
#include "tessork/ui/band_geometry.h"

namespace tessork {

// The edge (0 low, 1 mid, 2 high) whose marker is nearest to `x`; a tie goes to the lower edge.
int nearest_edge(const BandGeometry& geometry, float x);

// The value a drag of `edge` to harmonic `h` asks for: the edge whose boundary (about e + 0.5)
// is nearest, within the edge's own range (low 1 to 8, mid 2 to 16, high 3 to 48).
std::uint32_t dragged_edge_value(int edge, double harmonic);

// Writes `value` to the edge, then all three edges normalised, so moving one edge past the next
// pushes that one ahead of it.
void move_edge(Settings& settings, int edge, std::uint32_t value);

}  // namespace tessork
