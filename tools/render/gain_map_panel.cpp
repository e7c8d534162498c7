/*
 * Paints the gain map as a coloured time and frequency image with its axis, colour scale and
 * legend. draw_gain_map_panel() fills the frame first and then lays the parts over it. Cells are
 * rendered into a small off-screen image, which cairo stretches onto the frame. The cells and the
 * colour scale both take their colours from gain_colour(), so the scale cannot drift from the map.
 */
#include "gain_map_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace render {
namespace {

constexpr Rgba kNeutral{0.84, 0.84, 0.84, 1};
constexpr Rgba kLift{0.10, 0.36, 0.95, 1};
constexpr Rgba kCut{0.93, 0.22, 0.58, 1};
constexpr Rgba kBelowFloor{0.11, 0.11, 0.13, 1};
// Beyond this many image columns a cell is narrower than a pixel anyway; cairo's image
// surfaces also stop at 32767.
constexpr size_t kMaxImageColumns = 4096;

Rgba mix(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

uint32_t packed(const Rgba& c) {
  const auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// One pixel per cell (or per stretch of cells on long files), the lowest row at the bottom.
Surface cell_image(const GainMap& map, size_t width) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                           static_cast<int>(map.rows())),
                cairo_surface_destroy);
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards, or
  // it may work from stale contents.
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  // A surface that could not be created has no pixel data; it is returned unpainted.
  if (data == nullptr) return image;
  for (size_t row = 0; row < map.rows(); ++row) {
    // Image lines run downward while map rows rise in frequency, so row 0 lands on the last line.
    // The stride is in bytes, so it is applied before the cast.
    auto* line = reinterpret_cast<uint32_t*>(data + (map.rows() - 1 - row) * stride);
    for (size_t x = 0; x < width; ++x) {
      // Long maps are sampled, not averaged: with 10000 columns in 4096 pixels, pixel 1 shows
      // column 2. When the widths match, this is simply column x.
      line[x] = packed(gain_colour(map.at(x * map.columns / width, row)));
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

void draw_cells(cairo_t* cr, const GainMap& map, const MapFrame& f) {
  if (map.columns == 0 || map.rows() == 0) return;
  const size_t width = std::min(map.columns, kMaxImageColumns);
  const Surface image = cell_image(map, width);
  cairo_save(cr);
  cairo_rectangle(cr, f.left, f.top, f.width, f.height);
  cairo_clip(cr);
  // Column j covers the hop centred on its time.
  const double start = -map.hop_seconds / 2;
  const double span = static_cast<double>(map.columns) * map.hop_seconds;
  // The image starts half a hop before time zero, so the clip above is needed to cut off what
  // falls outside the frame. After the scaling, one image pixel spans one cell.
  cairo_translate(cr, f.x(start), f.top);
  cairo_scale(cr, (f.x(start + span) - f.x(start)) / static_cast<double>(width),
              f.height / static_cast<double>(map.rows()));
  cairo_set_source_surface(cr, image.get(), 0, 0);
  // Nearest keeps cell borders sharp; a smoothing filter would blend neighbouring gains, and
  // below-floor cells, into colours that match no real value.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

void draw_frequency_axis(cairo_t* cr, const MapFrame& f) {
  constexpr std::array kTicks{20.0, 50.0, 100.0, 200.0, 500.0, 1e3, 2e3, 5e3, 1e4, 2e4};
  cairo_set_font_size(cr, 13);
  cairo_set_line_width(cr, 1);
  for (const double hz : kTicks) {
    // The half-pixel offset centres the one-unit line on a pixel row, so it is drawn crisp instead
    // of smeared over two.
    const double y = std::round(f.y(hz)) + 0.5;
    set_colour(cr, kPlotText);
    cairo_move_to(cr, f.left - 5, y);
    cairo_line_to(cr, f.left, y);
    cairo_stroke(cr);
    char label[16];
    if (hz >= 1000) {
      std::snprintf(label, sizeof label, "%gk", hz / 1000);
    } else {
      std::snprintf(label, sizeof label, "%g", hz);
    }
    text_at(cr, label, f.left - 8, y + 4, 1);
  }
  cairo_save(cr);
  cairo_translate(cr, 22, f.top + f.height / 2);
  // A quarter turn counter-clockwise makes the label read from bottom to top.
  cairo_rotate(cr, -std::numbers::pi / 2);
  text_at(cr, "frequency (Hz)", 0, 0, 0.5);
  cairo_restore(cr);
}

void draw_colour_scale(cairo_t* cr, const MapFrame& f) {
  const double x = f.left + f.width + 22;
  constexpr double kBarWidth = 14;
  constexpr int kStrips = 96;
  for (int i = 0; i < kStrips; ++i) {
    // Each strip takes the gain at its middle, so the first is just under the full positive span
    // and the last just above the negative one.
    const double db = kGainColourSpanDb * (1 - 2 * (i + 0.5) / kStrips);
    set_colour(cr, gain_colour(static_cast<float>(db)));
    // The extra half unit of height overlaps the next strip and hides seams between them.
    cairo_rectangle(cr, x, f.top + f.height * i / kStrips, kBarWidth, f.height / kStrips + 0.5);
    cairo_fill(cr);
  }
  set_colour(cr, kPlotText);
  cairo_set_font_size(cr, 13);
  for (double db = kGainColourSpanDb; db >= -kGainColourSpanDb; db -= kGainColourSpanDb / 2) {
    const double y = f.top + f.height * (kGainColourSpanDb - db) / (2 * kGainColourSpanDb);
    char label[16];
    std::snprintf(label, sizeof label, "%+.0f", db);
    // The format would print zero as "+0", so that label is written out by hand.
    text_at(cr, db == 0 ? "0" : label, x + kBarWidth + 5, y + 4, 0);
  }
  text_at(cr, "dB", x + kBarWidth / 2, f.top - 6, 0.5);
}

void draw_legend(cairo_t* cr, const MapFrame& f) {
  struct Entry {
    const char* label;
    Rgba colour;
  };
  constexpr std::array kEntries{Entry{"lift", kLift}, Entry{"cut", kCut},
                                Entry{"no change", kNeutral},
                                Entry{"input below floor", kBelowFloor}};
  cairo_set_font_size(cr, 13);
  set_colour(cr, kPlotText);
  text_at(cr, "gain by frequency (output / input, short-time spectra)", f.left, f.top - 6, 0);
  double x = f.left + f.width;
  // Laid out from the right edge leftward, each label before its swatch. Going through the entries
  // in reverse makes them read in array order.
  for (auto it = kEntries.rbegin(); it != kEntries.rend(); ++it) {
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, it->label, &extents);
    x -= extents.x_advance;
    set_colour(cr, kPlotText);
    text_at(cr, it->label, x, f.top - 6, 0);
    x -= 22;
    set_colour(cr, it->colour);
    cairo_rectangle(cr, x, f.top - 16, 16, 11);
    cairo_fill(cr);
    x -= 16;
  }
}

}  // namespace

// NaN is handled first because it marks a cell without a usable ratio. Gains at or beyond the
// span, minus infinity included, get the full colour; half the span gives an even mix with
// neutral, and 0 dB is pure neutral.
Rgba gain_colour(float db) {
  if (std::isnan(db)) return kBelowFloor;
  const double t = std::min(std::abs(static_cast<double>(db)) / kGainColourSpanDb, 1.0);
  return mix(kNeutral, db > 0 ? kLift : kCut, t);
}

void draw_gain_map_panel(cairo_t* cr, const GainMap& map, const MapFrame& frame) {
  // Parts of the frame that no column covers keep this fill and look the same as cells below the
  // floor.
  set_colour(cr, kBelowFloor);
  cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
  cairo_fill(cr);
  draw_cells(cr, map, frame);
  draw_frequency_axis(cr, frame);
  draw_colour_scale(cr, frame);
  draw_legend(cr, frame);
}

}  // namespace render
