// Which text each band strip's label shows. Over a narrow strip "BAND 2 · 8" would run into its
// neighbour's label, so it falls back to the harmonic range alone ("8"), and to nothing where even
// that has no room. Each label may use the room between the midpoints to its neighbours' centres
// (the display's edges beyond the first and the last), less a gap: whatever its neighbours show,
// no two labels overlap, and the choice never depends on the order of drawing. [any]
#pragma once

#include <array>

namespace tessork {

enum class StripLabel { Full, Range, Hidden };

struct StripLabelSpace {
  float centre;       // the strip's middle, where the label is centred
  float full_width;   // of "BAND 2 · 2–4"
  float range_width;  // of "2–4"
};

inline constexpr float kStripLabelGap = 4;  // at least, between two labels; half to the edges

std::array<StripLabel, 4> strip_labels(const std::array<StripLabelSpace, 4>& strips, float left,
                                       float right);

}  // namespace tessork
