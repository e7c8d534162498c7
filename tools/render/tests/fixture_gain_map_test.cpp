// The gain map of renders whose answer is known: the fixture's fixed gain shows in every cell
// above the floor, its high cut only above 1 kHz, and --plot draws the map under the levels.

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "plot.h"
#include "render_test_support.h"

namespace render_test {
namespace {

const std::string kFixture = FIXTURE_PLUGIN;
const std::string kShapes = FIXTURE_SHAPES_PLUGIN;

Audio white_noise(int sample_rate, int channels, double seconds) {
  Audio audio{sample_rate, channels, {}};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  const auto samples = static_cast<size_t>(seconds * sample_rate) * channels;
  for (size_t i = 0; i < samples; ++i) audio.samples.push_back(noise(random));
  return audio;
}

TEST(FixtureGainMap, AFixedGainShowsEverywhereAboveTheFloor) {
  struct Case {
    const char* name;
    Audio input;
    const char* gain;
    double gain_db;
  };
  const std::array kCases{
      Case{"+6 dB, sine and noise, 48 kHz stereo", test_signal(48000, 2, 1.0), "gain=6", 6},
      Case{"-9 dB, white noise, 44.1 kHz mono", white_noise(44100, 1, 1.0), "gain=-9", -9},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_wav(dir.file("in.wav"), c.input);
    const RunResult run = run_render(
        {dir.file("in.wav"), dir.file("out.wav"), "--plugin", kFixture, "--set", c.gain});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const render::GainMap map = gain_map_of(c.input, read_audio(dir.file("out.wav")));
    size_t measured = 0;
    for (const float db : map.gain_db) {
      if (std::isnan(db)) continue;
      ++measured;
      // Rendered in float: the scale holds to about 1e-7, far below 0.001 dB.
      ASSERT_NEAR(db, c.gain_db, 1e-3);
    }
    // Noise reaches every row up to 20 kHz, so most cells are measured.
    EXPECT_GT(measured, map.gain_db.size() / 2);
  }
}

// The fixture's high cut: (1 + r⁴/4) / (1 + r⁴) in amplitude, r = f / 1 kHz (see the fixture).
double high_cut_db(double hz) {
  const double r4 = std::pow(hz / 1000, 4);
  return 20 * std::log10((1 + 0.25 * r4) / (1 + r4));
}

TEST(FixtureGainMap, AHighCutShowsOnlyAboveOneKilohertz) {
  TempDir dir;
  const Audio input = white_noise(48000, 1, 2.0);
  write_wav(dir.file("in.wav"), input);
  const RunResult run = run_render(
      {dir.file("in.wav"), dir.file("out.wav"), "--plugin", kShapes, "--set", "mode=High cut"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const render::GainMap map = gain_map_of(input, read_audio(dir.file("out.wav")));

  // A filter is not a product of short-time spectra: where it shifts phase, one cell of noise
  // scatters, most in the low rows that hold one or two FFT bins. So the curve is checked on the
  // mean over the columns whose windows are all signal, and each cell within a looser bound.
  struct Row {
    double hz;
    double mean_tolerance_db;  // wider where the curve bends within a row
    double cell_tolerance_db;
  };
  constexpr std::array kRows{Row{50, 0.1, 2.5},    Row{200, 0.1, 2.5},   Row{500, 0.1, 2.5},
                             Row{800, 0.25, 1},    Row{1000, 0.25, 1},   Row{1300, 0.25, 1},
                             Row{2000, 0.15, 0.5}, Row{5000, 0.05, 0.1}, Row{12000, 0.05, 0.1}};
  for (const Row& r : kRows) {
    SCOPED_TRACE(std::to_string(r.hz) + " Hz");
    const size_t row = map.row_of(r.hz);
    const double expected = high_cut_db(r.hz);
    double sum = 0;
    size_t count = 0;
    for (size_t column = 4; column + 4 < map.columns; ++column, ++count) {
      sum += map.at(column, row);
      EXPECT_NEAR(map.at(column, row), expected, r.cell_tolerance_db) << "column " << column;
    }
    EXPECT_NEAR(sum / static_cast<double>(count), expected, r.mean_tolerance_db);
  }
  EXPECT_NEAR(high_cut_db(200), 0, 0.02);      // so the rows below 1 kHz prove "untouched"
  EXPECT_NEAR(high_cut_db(12000), -12, 0.05);  // and those far above, the full cut
}

struct Pixel {
  int r, g, b;
};

Pixel pixel_at(cairo_surface_t* png, double x, double y) {
  const unsigned char* row =
      cairo_image_surface_get_data(png) + static_cast<int>(y) * cairo_image_surface_get_stride(png);
  uint32_t argb = 0;
  std::memcpy(&argb, row + 4 * static_cast<int>(x), 4);
  return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
          static_cast<int>(argb & 0xff)};
}

TEST(FixtureGainMap, ThePlotShowsLiftBelowAndCutAboveTheCut) {
  TempDir dir;
  write_wav(dir.file("in.wav"), white_noise(48000, 1, 1.0));
  const RunResult run =
      run_render({dir.file("in.wav"), dir.file("out.wav"), "--plugin", kShapes, "--set",
                  "mode=High cut", "--set", "gain=12", "--plot", dir.file("p.png")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("p.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // One second of 10 ms level hops: the time axis the picture was drawn with.
  const render::MapFrame frame =
      render::map_frame(render::LevelPlot{"", 0.01, std::vector<double>(100), {}});
  // +12 dB below the cut, 12 - 12 = 0 dB above it.
  const Pixel lift = pixel_at(png, frame.x(0.5), frame.y(200));
  const Pixel unchanged = pixel_at(png, frame.x(0.5), frame.y(10000));
  EXPECT_GT(lift.b, lift.r + 100) << lift.r << " " << lift.g << " " << lift.b;
  EXPECT_LT(std::abs(unchanged.r - unchanged.b), 10) << unchanged.r << " " << unchanged.b;
  EXPECT_GT(unchanged.g, 180);
  cairo_surface_destroy(png);
}

}  // namespace
}  // namespace render_test
