/*
 * Draws the level curves and the gain map into one cairo image and returns it as PNG bytes.
 * plot_frame derives the dB and time ranges from the data, and the level panel's drawing functions
 * place everything through that frame; map_frame reuses its left edge, width and duration so both
 * panels line up in time. Painting runs back to front: grid, fills, curves, then legend, gain map
 * and title. Cairo keeps the first error in the context, so single calls go unchecked and one
 * status test before encoding covers them.
 */
#include "plot.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "gain_map_panel.h"
#include "plot_paint.h"

namespace render {
namespace {

constexpr double kDbSpan = 60;
constexpr double kDbGridStep = 6;

// The two panels share left edge, width and time axis; the right margin holds the colour scale.
constexpr double kLeft = 78;
constexpr double kRight = 110;
constexpr double kLevelTop = 62;
constexpr double kLevelHeight = 178;
constexpr double kMapTop = 262;
constexpr double kMapHeight = 236;

constexpr Rgba kInputLine{0.45, 0.45, 0.45, 1};
constexpr Rgba kOutputLine{0.08, 0.33, 0.78, 1};
constexpr Rgba kRaisedFill{0.15, 0.68, 0.28, 0.35};
constexpr Rgba kLoweredFill{0.93, 0.45, 0.08, 0.35};

// Skips infinities and NaN. The fallback is also the lowest value returned, even when all finite
// values lie below it.
double finite_max(const std::vector<double>& values, double fallback) {
  double best = fallback;
  for (const double v : values) {
    if (std::isfinite(v)) best = std::max(best, v);
  }
  return best;
}

// A time step giving at most about ten grid lines.
double time_step(double seconds) {
  constexpr std::array kSteps{0.05, 0.1,  0.2,  0.5,  1.0,   2.0,   5.0,
                              10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0};
  // For 30 s, a step of 2 makes 15 intervals and is passed over; 5 makes 6 and is taken.
  for (const double step : kSteps) {
    if (seconds / step <= 10) return step;
  }
  // Past 6000 s the step is a multiple of ten minutes: 7000 s gives ceil(1.17) = 2, so 1200 s.
  return std::ceil(seconds / 10 / 600) * 600;
}

// The level panel's grid; the time labels go under the gain map, the bottom panel.
void draw_grid(cairo_t* cr, const PlotFrame& f, double time_labels_y) {
  cairo_set_line_width(cr, 1);
  cairo_set_font_size(cr, 13);
  for (double db = f.db_top; db >= f.db_bottom - 1e-9; db -= kDbGridStep) {
    set_colour(cr, kPlotGrid);
    // The half-pixel offset puts a line one unit wide on a single pixel row instead of blurring it
    // over two.
    cairo_move_to(cr, f.left, std::round(f.y(db)) + 0.5);
    cairo_line_to(cr, f.left + f.width, std::round(f.y(db)) + 0.5);
    cairo_stroke(cr);
    set_colour(cr, kPlotText);
    char label[32];
    std::snprintf(label, sizeof label, "%+.0f", db);
    // Zero is labelled apart because the signed format would print "+0".
    text_at(cr, db == 0 ? "0" : label, f.left - 8, f.y(db) + 4, 1);
  }
  const double step = time_step(f.seconds);
  // The tolerance keeps a last grid line that repeated addition of a step such as 0.1 could
  // overshoot by rounding.
  for (double t = 0; t <= f.seconds + 1e-9; t += step) {
    set_colour(cr, kPlotGrid);
    cairo_move_to(cr, std::round(f.x(t)) + 0.5, f.top);
    cairo_line_to(cr, std::round(f.x(t)) + 0.5, f.top + f.height);
    cairo_stroke(cr);
    set_colour(cr, kPlotText);
    char label[32];
    std::snprintf(label, sizeof label, "%g", t);
    text_at(cr, label, f.x(t), time_labels_y + 18, 0.5);
  }
  text_at(cr, "time (s)", f.left + f.width / 2, time_labels_y + 40, 0.5);
  cairo_save(cr);
  cairo_translate(cr, 22, f.top + f.height / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  text_at(cr, "short-term level (dB)", 0, 0, 0.5);
  cairo_restore(cr);
}

int sign_of(double difference) {
  return (difference > 0) - (difference < 0);
}

// One polygon per run of hops raised (or lowered) alike: along the output curve and back along
// the input curve, through the same hop-centre points the curves use.
void draw_fills(cairo_t* cr, const LevelPlot& plot, const PlotFrame& f) {
  const size_t count = std::min(plot.input_db.size(), plot.output_db.size());
  const auto x_at = [&](size_t i) {
    return f.x((static_cast<double>(i) + 0.5) * plot.hop_seconds);
  };
  const auto lift = [&](size_t i) {
    // Comparing clamped heights instead of dB values makes two levels at or below the floor,
    // -infinity included, count as equal, so they get no fill.
    return sign_of(f.y(plot.input_db[i]) - f.y(plot.output_db[i]));  // y grows downwards
  };
  size_t start = 0;
  while (start < count) {
    const int sign = lift(start);
    size_t end = start + 1;
    while (end < count && lift(end) == sign) ++end;
    // A run of one hop has only two points and encloses no area.
    if (sign != 0 && end - start > 1) {
      set_colour(cr, sign > 0 ? kRaisedFill : kLoweredFill);
      // The path is empty here, after cairo_clip or the previous cairo_fill, so the first
      // cairo_line_to starts the polygon.
      for (size_t i = start; i < end; ++i) cairo_line_to(cr, x_at(i), f.y(plot.output_db[i]));
      for (size_t i = end; i-- > start;) cairo_line_to(cr, x_at(i), f.y(plot.input_db[i]));
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    start = end;
  }
}

void draw_curve(cairo_t* cr, const std::vector<double>& db, double hop_seconds, const PlotFrame& f,
                const Rgba& colour, double width) {
  if (db.empty()) return;
  set_colour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Each value holds for its hop, so a curve is drawn at the hop's middle.
  for (size_t i = 0; i < db.size(); ++i) {
    const double x = f.x((static_cast<double>(i) + 0.5) * hop_seconds);
    if (i == 0) {
      cairo_move_to(cr, x, f.y(db[i]));
    } else {
      cairo_line_to(cr, x, f.y(db[i]));
    }
  }
  cairo_stroke(cr);
}

void draw_legend(cairo_t* cr, const PlotFrame& f) {
  struct Entry {
    const char* label;
    Rgba colour;
    bool line;
  };
  constexpr std::array kEntries{Entry{"input", kInputLine, true},
                                Entry{"output", kOutputLine, true},
                                Entry{"raised (upward)", kRaisedFill, false},
                                Entry{"lowered (downward)", kLoweredFill, false}};
  cairo_set_font_size(cr, 13);
  double x = f.left + f.width;
  // The legend is right-aligned, so entries are placed last to first: x moves left by the label's
  // measured width, by 24 for the 18-wide sample and its gap, then by 18 before the next entry.
  for (auto it = kEntries.rbegin(); it != kEntries.rend(); ++it) {
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, it->label, &extents);
    x -= extents.x_advance;
    set_colour(cr, kPlotText);
    cairo_move_to(cr, x, f.top - 12);
    cairo_show_text(cr, it->label);
    x -= 24;
    set_colour(cr, it->colour);
    if (it->line) {
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, x, f.top - 16.5);
      cairo_line_to(cr, x + 18, f.top - 16.5);
      cairo_stroke(cr);
    } else {
      cairo_rectangle(cr, x, f.top - 23, 18, 12);
      cairo_fill(cr);
    }
    x -= 18;
  }
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto& bytes = *static_cast<std::vector<uint8_t>*>(closure);
  bytes.insert(bytes.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

double PlotFrame::y(double db) const {
  // NaN is caught first because std::clamp would pass it through; -infinity clamps to the bottom.
  const double clamped = std::isnan(db) ? db_bottom : std::clamp(db, db_bottom, db_top);
  // From 0 to -60 dB over a height of 178, a level of -15 dB lies 178 * 15 / 60 = 44.5 below the
  // top.
  return top + height * (db_top - clamped) / (db_top - db_bottom);
}

// Equal frequency ratios take equal heights, with kBandLowHz at the bottom edge and kBandHighHz at
// the top. Nothing is clamped, so hz must be positive and a value outside the band lands outside
// the panel.
double MapFrame::y(double hz) const {
  const double position = std::log(hz / kBandLowHz) / std::log(kBandHighHz / kBandLowHz);
  return top + height * (1 - position);
}

PlotFrame plot_frame(const LevelPlot& plot) {
  const size_t hops = std::max(plot.input_db.size(), plot.output_db.size());
  const double peak =
      std::max(finite_max(plot.input_db, -kDbSpan), finite_max(plot.output_db, -kDbSpan));
  // Rounds the peak up to a grid line: -7 dB gives a range of -6 to -66. Without a finite value
  // the peak is -60, and the range is -60 to -120.
  const double db_top = std::ceil(peak / kDbGridStep) * kDbGridStep;
  return PlotFrame{kLeft,
                   kLevelTop,
                   kPlotWidth - kLeft - kRight,
                   kLevelHeight,
                   std::max(static_cast<double>(hops) * plot.hop_seconds, plot.hop_seconds),
                   db_top,
                   db_top - kDbSpan};
}

MapFrame map_frame(const LevelPlot& plot) {
  const PlotFrame level = plot_frame(plot);
  return MapFrame{level.left, kMapTop, level.width, kMapHeight, level.seconds};
}

Result<std::vector<uint8_t>> draw_render_plot(const LevelPlot& plot, const GainMap& gain_map) {
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPlotWidth, kPlotHeight),
      cairo_surface_destroy);
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                                   cairo_destroy);
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const PlotFrame frame = plot_frame(plot);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  draw_grid(cr, frame, kMapTop + kMapHeight);
  // The clip holds fills and wide strokes inside the panel and is lifted again before the legend,
  // which sits above it.
  cairo_save(cr);
  cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
  cairo_clip(cr);
  draw_fills(cr, plot, frame);
  draw_curve(cr, plot.input_db, plot.hop_seconds, frame, kInputLine, 1.5);
  draw_curve(cr, plot.output_db, plot.hop_seconds, frame, kOutputLine, 1.8);
  cairo_restore(cr);
  draw_legend(cr, frame);
  draw_gain_map_panel(cr, gain_map, map_frame(plot));
  set_colour(cr, kPlotText);
  cairo_set_font_size(cr, 16);
  text_at(cr, plot.title, frame.left, 30, 0);

  std::vector<uint8_t> png;
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_write_to_png_stream(surface.get(), append_bytes, &png) !=
          CAIRO_STATUS_SUCCESS) {
    return Failure{"cannot draw the level plot"};
  }
  return png;
}

// Cairo goes first because its cached fonts hold fontconfig objects, which must be released before
// FcFini. No cairo object may still be alive; draw_render_plot frees its own before it returns.
void release_plot_caches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace render
