// The texts of the harmonic band display, formatted anew every frame: strip and column labels,
// the frequencies of the bands on the current pitch, and the hints. [any]
#pragma once

#include <cstdint>
#include <string>

#include "tessork/core/settings.h"

namespace tessork {

// "BAND 2 · 2–4"; `band` 0 to 3.
std::string strip_label(const Settings& settings, int band);
// "2–4 · +3.5 dB"
std::string value_label(const Settings& settings, int band, float gain_db);
// "55–78 Hz", "78–246 Hz", "907 Hz +" at pitch `f0`.
std::string frequency_label(Edges edges, int band, float f0);
// "Edge between harmonics 4 and 5: 246 Hz on this note. Drag to move it."
std::string edge_hint(std::uint32_t edge, float f0);
// What the display explains when pointed at away from the edges.
std::string plot_hint();

}  // namespace tessork
