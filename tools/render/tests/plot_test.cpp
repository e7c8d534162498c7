/*
 * Draws plots to PNG bytes with draw_render_plot, decodes them through cairo and checks the colour
 * of single pixels, so the tests judge the finished image and not the drawing calls. The places to
 * look at come from plot_frame and map_frame, which turn seconds, decibels and hertz into pixel
 * positions. The colour helpers compare channels with margins instead of exact values, which
 * leaves room for blending and small palette changes. An image has to pass its ok() check before a
 * pixel is read.
 */
#include "plot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace render {
namespace {

struct Pixel {
  int r, g, b;
};

// The read position cairo hands back to read_png on each call. It only points at the bytes, so the
// vector has to outlive the decoding.
struct PngReader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<PngReader*>(closure);
  // Compares against what is left instead of adding to `at`, so the sum cannot overflow. A short
  // remainder is an error because cairo expects exactly `length` bytes.
  if (reader.bytes->size() - reader.at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.bytes->data() + reader.at, length);
  reader.at += length;
  return CAIRO_STATUS_SUCCESS;
}

class DecodedPng {
 public:
  explicit DecodedPng(const std::vector<uint8_t>& png) {
    PngReader reader{&png};
    // The reader can be a local: cairo pulls the whole stream before this call returns. On bad
    // data it returns an error surface, not null, which ok() detects and the destructor can still
    // destroy.
    surface_ = cairo_image_surface_create_from_png_stream(read_png, &reader);
  }
  ~DecodedPng() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // Coordinates are cut to whole pixels and not checked against the size, so they must lie inside
  // the image.
  Pixel at(double x, double y) const {
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<int>(y) * cairo_image_surface_get_stride(surface_);
    uint32_t argb = 0;
    // Cairo stores such a pixel as one 32-bit word in native byte order, red in bits 16 to 23.
    // Reading the word and shifting works on either byte order; picking single bytes would not.
    std::memcpy(&argb, row + 4 * static_cast<int>(x), 4);
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
            static_cast<int>(argb & 0xff)};
  }

 private:
  cairo_surface_t* surface_;
};

bool greenish(Pixel p) {
  return p.g > p.r + 20 && p.g > p.b + 20;
}
bool orangeish(Pixel p) {
  return p.r > p.g + 20 && p.r > p.b + 40;
}

class LevelPlotDrawing : public ::testing::Test {
 protected:
  // googletest calls this once after the last test of the suite, so the tests share whatever the
  // plot code caches.
  static void TearDownTestSuite() { release_plot_caches(); }
};

TEST_F(LevelPlotDrawing, TintsRaisedLevelsGreenAndLoweredLevelsOrange) {
  // Input steady at -20 dB; output 10 dB above it for one second, then 10 dB below.
  LevelPlot plot{"test", 0.01, std::vector<double>(200, -20.0), {}};
  plot.output_db.assign(100, -10.0);
  // resize fills only the added entries, so the first 100 stay at -10 dB: 100 steps of 0.01 s make
  // the first second.
  plot.output_db.resize(200, -30.0);
  const auto png = draw_render_plot(plot, {});
  ASSERT_TRUE(png.ok()) << png.error();
  const DecodedPng image(*png);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), kPlotWidth);
  EXPECT_EQ(image.height(), kPlotHeight);

  const PlotFrame frame = plot_frame(plot);
  EXPECT_EQ(frame.db_top, -6.0);  // the loudest level, rounded up to the 6 dB grid
  // -15 dB lies between input (-20) and output (-10), and -25 dB between -20 and -30, so both
  // spots fall inside the tinted gap. -27 dB at 0.5 s is below both curves and must stay untinted.
  EXPECT_TRUE(greenish(image.at(frame.x(0.5), frame.y(-15))));
  EXPECT_TRUE(orangeish(image.at(frame.x(1.5), frame.y(-25))));
  const Pixel untouched = image.at(frame.x(0.5), frame.y(-27));
  EXPECT_FALSE(greenish(untouched) || orangeish(untouched));
}

TEST_F(LevelPlotDrawing, SilenceSitsOnTheBottomEdge) {
  const LevelPlot plot{"silence", 0.01, {-INFINITY, -INFINITY}, {-INFINITY, -3.0}};
  const PlotFrame frame = plot_frame(plot);
  // Minus infinity has to come out as a finite position, exactly the bottom edge, or the curve
  // could not be drawn.
  EXPECT_EQ(frame.y(-INFINITY), frame.top + frame.height);
  EXPECT_EQ(frame.y(frame.db_top), frame.top);
  EXPECT_TRUE(draw_render_plot(plot, {}).ok());
}

bool bluish(Pixel p) {
  return p.b > p.r + 60 && p.b > p.g + 30;
}
bool pinkish(Pixel p) {
  return p.r > p.g + 60 && p.b > p.g + 30;
}
bool dark(Pixel p) {
  return p.r < 60 && p.g < 60 && p.b < 60;
}
bool light_grey(Pixel p) {
  return p.r > 180 && std::abs(p.r - p.g) < 8 && std::abs(p.r - p.b) < 8;
}

TEST_F(LevelPlotDrawing, ColoursEachGainMapCellByItsGain) {
  // Two seconds in 0.02 s columns. First second: +12 dB below 1 kHz, -12 dB above; second
  // second: unchanged below 1 kHz, no input above.
  GainMap map{0.02, 100, BandLayout::for_rate(48000).edges_hz, {}};
  const size_t split = map.row_of(1000);
  for (size_t column = 0; column < map.columns; ++column) {
    for (size_t row = 0; row < map.rows(); ++row) {
      const bool first = column < 50, low = row < split;
      // Cells are appended column by column with the rows inside each, so the loop nesting fixes
      // the layout. NAN marks a cell without input, which is different from 0 dB, no change.
      map.gain_db.push_back(first ? (low ? 12.0f : -12.0f) : (low ? 0.0f : NAN));
    }
  }
  // 200 steps of 0.01 s cover the same two seconds as the map's 100 columns of 0.02 s, so one time
  // means the same moment in both.
  const LevelPlot levels{"map", 0.01, std::vector<double>(200, -20.0),
                         std::vector<double>(200, -20.0)};
  const auto png = draw_render_plot(levels, map);
  ASSERT_TRUE(png.ok()) << png.error();
  const DecodedPng image(*png);
  ASSERT_TRUE(image.ok());

  struct Spot {
    const char* name;
    double seconds, hz;
    bool (*looks)(Pixel);
  };
  const std::array kSpots{
      Spot{"lift", 0.5, 100, bluish},          Spot{"cut", 0.5, 5000, pinkish},
      Spot{"no change", 1.5, 100, light_grey}, Spot{"no input", 1.5, 5000, dark},
      Spot{"lift at 20 Hz", 0.5, 21, bluish},  Spot{"cut at 20 kHz", 0.5, 19500, pinkish},
  };
  // The frame is worked out from the levels, not from the map itself.
  const MapFrame frame = map_frame(levels);
  for (const Spot& spot : kSpots) {
    SCOPED_TRACE(spot.name);
    const Pixel p = image.at(frame.x(spot.seconds), frame.y(spot.hz));
    EXPECT_TRUE(spot.looks(p)) << p.r << " " << p.g << " " << p.b;
  }
  // The colour scale beside the panel runs from lift at the top to cut at the bottom.
  const double bar_x = frame.left + frame.width + 29;
  // Both ends are probed 3 pixels inside the bar; its middle stands for no change and must be
  // neutral.
  EXPECT_TRUE(bluish(image.at(bar_x, frame.top + 3)));
  EXPECT_TRUE(pinkish(image.at(bar_x, frame.top + frame.height - 3)));
  EXPECT_TRUE(light_grey(image.at(bar_x, frame.top + frame.height / 2)));
}

}  // namespace
}  // namespace render
