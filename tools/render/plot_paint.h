#pragma once
// Colours and text placement shared by the panels of the plot. [any]

#include <cairo.h>

#include <string>

namespace render {

struct Rgba {
  double r, g, b, a;
};

inline void set_colour(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Text with its baseline at y; align_x 0 puts its left edge at x, 0.5 its middle, 1 its right.
inline void text_at(cairo_t* cr, const std::string& text, double x, double y, double align_x) {
  cairo_text_extents_t extents{};
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - extents.x_advance * align_x, y);
  cairo_show_text(cr, text.c_str());
}

inline constexpr Rgba kPlotGrid{0.88, 0.88, 0.88, 1};
inline constexpr Rgba kPlotText{0.15, 0.15, 0.15, 1};

}  // namespace render
