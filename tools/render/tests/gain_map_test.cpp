// The gain map as a grid of cells, on signals whose answer is known: a scaled sine shows the
// scale in its row, a gain that changes at a known time changes in the columns around it, and
// cells without input stay empty.

#include "gain_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace render {
namespace {

struct Stream {
  int sample_rate;
  uint32_t channels;
  std::vector<float> samples;  // interleaved
};

// Fed in blocks of an odd size, as a render feeds it.
GainMap map_of(const Stream& in, const Stream& out) {
  constexpr size_t kBlock = 997;
  BandSpectrum input(in.channels, in.sample_rate), output(out.channels, out.sample_rate);
  const size_t frames = in.samples.size() / in.channels;
  for (size_t at = 0; at < frames; at += kBlock) {
    const size_t count = std::min(kBlock, frames - at);
    input.add(in.samples.data() + at * in.channels, count);
    output.add(out.samples.data() + at * out.channels, count);
  }
  input.finish();
  output.finish();
  return compare_spectra(input, output);
}

// A sine; the right channel carries it inverted, so channels that were mixed would cancel.
Stream sine(int rate, uint32_t channels, double hz, double seconds) {
  Stream s{rate, channels, {}};
  const auto frames = static_cast<size_t>(seconds * rate);
  for (size_t f = 0; f < frames; ++f) {
    const auto x = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * f / rate));
    s.samples.push_back(x);
    if (channels == 2) s.samples.push_back(-x);
  }
  return s;
}

Stream scaled(Stream s, double db, double from_seconds = 0) {
  const auto first = static_cast<size_t>(from_seconds * s.sample_rate) * s.channels;
  for (size_t i = first; i < s.samples.size(); ++i) {
    s.samples[i] = static_cast<float>(s.samples[i] * std::pow(10.0, db / 20));
  }
  return s;
}

TEST(GainMap, AScaledSineShowsItsGainInItsRowAndNothingFarFromIt) {
  struct Case {
    const char* name;
    int rate;
    uint32_t channels;
    double hz;
    double gain_db;
    double far_hz;  // beyond the window's leakage: below the floor
  };
  constexpr std::array kCases{
      Case{"50 Hz at 48 kHz, mono", 48000, 1, 50, 6, 400},
      Case{"440 Hz at 44.1 kHz, stereo", 44100, 2, 440, -9, 3000},
      Case{"3 kHz at 96 kHz, mono", 96000, 1, 3000, 3, 300},
      Case{"12 kHz at 48 kHz, stereo", 48000, 2, 12000, -18, 1000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Stream in = sine(c.rate, c.channels, c.hz, 1.0);
    const GainMap map = map_of(in, scaled(in, c.gain_db));
    ASSERT_GT(map.columns, 10u);
    const size_t middle = map.columns / 2;
    // Float samples carry the scale to about 1e-7: far below 0.001 dB.
    EXPECT_NEAR(map.at(middle, map.row_of(c.hz)), c.gain_db, 1e-3);
    EXPECT_TRUE(std::isnan(map.at(middle, map.row_of(c.far_hz))));
    size_t measured = 0;
    for (const float db : map.gain_db) {
      if (std::isnan(db)) continue;
      ++measured;
      ASSERT_NEAR(db, c.gain_db, 1e-3);
    }
    EXPECT_GE(measured, map.columns);
  }
}

TEST(GainMap, AGainChangeAppearsInTheColumnsAroundItsTime) {
  constexpr int kRate = 48000;
  constexpr double kChangeSeconds = 1.0;
  const Stream in = sine(kRate, 1, 1000, 2.0);
  const GainMap map = map_of(in, scaled(scaled(in, 6), -12, kChangeSeconds));
  // Columns step by a quarter of a 4096-point window and cover every frame: ceil(96000 / 1024).
  EXPECT_DOUBLE_EQ(map.hop_seconds, 1024.0 / kRate);
  ASSERT_EQ(map.columns, 94u);
  const double half_window = 2048.0 / kRate;
  const size_t row = map.row_of(1000);
  for (size_t column = 0; column < map.columns; ++column) {
    const double centre = static_cast<double>(column) * map.hop_seconds;
    SCOPED_TRACE(centre);
    if (centre + half_window <= kChangeSeconds) {
      EXPECT_NEAR(map.at(column, row), 6, 1e-3);
    } else if (centre - half_window >= kChangeSeconds) {
      EXPECT_NEAR(map.at(column, row), -6, 1e-3);
    }
  }
  EXPECT_EQ(map.column_at(0.5), 23u);  // 0.5 s / 21.3 ms, rounded
}

TEST(GainMap, CellsWithoutInputStayBelowTheFloor) {
  struct Case {
    const char* name;
    int rate;
    double empty_hz;   // a row with no input
    double filled_hz;  // a row with input, or 0 for none
  };
  // White noise fills every row up to half the rate; silence fills none.
  constexpr std::array kCases{
      Case{"noise at 22.05 kHz: rows above 11 kHz", 22050, 15000, 5000},
      Case{"noise at 48 kHz: nothing is empty", 48000, 0, 19000},
      Case{"silence", 48000, 100, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Stream in{c.rate, 1, std::vector<float>(static_cast<size_t>(c.rate), 0.0f)};
    if (c.filled_hz > 0) {
      std::mt19937 random(7);
      std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
      for (float& x : in.samples) x = noise(random);
    }
    const GainMap map = map_of(in, scaled(in, -3));
    const size_t middle = map.columns / 2;
    if (c.empty_hz > 0) {
      EXPECT_TRUE(std::isnan(map.at(middle, map.row_of(c.empty_hz))));
    }
    if (c.filled_hz > 0) {
      EXPECT_NEAR(map.at(middle, map.row_of(c.filled_hz)), -3, 1e-3);
    }
  }
}

TEST(GainMap, RowsSpanTwentyHertzToTwentyKilohertz) {
  const Stream in = sine(48000, 1, 1000, 0.1);
  const GainMap map = map_of(in, in);
  EXPECT_EQ(map.row_of(19.9), map.rows());
  EXPECT_EQ(map.row_of(20.0), 0u);
  EXPECT_EQ(map.row_of(19999.0), map.rows() - 1);
  EXPECT_EQ(map.row_of(20001.0), map.rows());
}

}  // namespace
}  // namespace render
