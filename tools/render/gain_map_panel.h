#pragma once
// The gain-map panel of the plot: one cell per column and frequency row, blue where the output
// is louder than the input, pink where it is quieter, light grey where it is unchanged and dark
// where the input is below the floor, with a colour scale in dB beside it. Frequency runs up on
// a logarithmic axis from 20 Hz to 20 kHz; time shares the level panel's axis. [any]

#include <cairo.h>

#include "gain_map.h"
#include "plot.h"
#include "plot_paint.h"

namespace render {

inline constexpr double kGainColourSpanDb =
    12;  // a Tessork band's full range; beyond, colours saturate

Rgba gain_colour(float db);
void draw_gain_map_panel(cairo_t* cr, const GainMap& map, const MapFrame& frame);

}  // namespace render
