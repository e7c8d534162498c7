/*
 * Checks how harmonics, decibels and band edges turn into pixels, and how the helpers from
 * band_values choose a label pitch and a shown gain. The geometry tests build a BandGeometry from
 * a rectangle and three edges, then compare its answers with positions worked out by hand. Most
 * share kRect, so changing that rectangle invalidates the literals in those tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tessork/ui/band_geometry.h"
#include "tessork/ui/band_values.h"

namespace {

using tessork::BandGeometry;
using tessork::Edges;

// x0 = 20, x1 = 740: the axis runs 688 px from 36 to 724; the plot from 60 to 700 and from
// y0 + 96 = 126 to y1 - 34 = 326, 200 px tall, in columns 160 px wide.
const ui::Rect kRect{{20, 30}, {740, 360}};

TEST(BandGeometry, AxisPutsHarmonicOneAndSixtyFourSixteenPixelsInside) {
  struct Row {
    const char* name;
    ui::Rect rect;
  };
  const std::array kRows = {
      Row{"default editor", {{278, 116}, {1004, 446}}},
      Row{"test rectangle", kRect},
      Row{"minimum editor", {{278, 116}, {924, 446}}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const BandGeometry g(row.rect, Edges{1, 4, 16});
    EXPECT_FLOAT_EQ(g.x(1), row.rect.min.x + 16);
    EXPECT_FLOAT_EQ(g.x(64), row.rect.max.x - 16);
    // The axis is logarithmic: x = left + 16 + (width - 32) * log2(h) / 6. Harmonic 8 has log2 =
    // 3, half of the six octaves, so in kRect it lands on 36 + 344 = 380.
    EXPECT_FLOAT_EQ(g.x(8), (row.rect.min.x + row.rect.max.x) / 2) << "three octaves of six";
    EXPECT_FLOAT_EQ(g.x(0.25), g.x(1)) << "below harmonic 1 counts as 1";
  }
}

TEST(BandGeometry, HarmonicUnderThePointerInvertsTheAxis) {
  const BandGeometry g(kRect, Edges{1, 4, 16});
  for (const double h : {1.0, 1.5, 4.472, 17.0, 48.5, 64.0}) {
    SCOPED_TRACE(h);
    // The tolerance grows with h because a fixed pixel error on a logarithmic axis is a fixed
    // ratio in harmonics.
    EXPECT_NEAR(g.harmonic_at(g.x(h)), h, h * 1e-6);
  }
  // One octave is 688 / 6, about 114.67 px. harmonic_at extrapolates left of the axis, whereas x()
  // holds at harmonic 1, so the two are inverses only from harmonic 1 upward.
  EXPECT_NEAR(g.harmonic_at(36 - 688.0f / 6), 0.5, 1e-6) << "an octave left of harmonic 1";
}

TEST(BandGeometry, BoundariesLieBetweenTheEdgeHarmonics) {
  struct Row {
    const char* name;
    Edges edges;
    std::array<double, 5> boundaries;
  };
  // Each inner boundary is the geometric mean of an edge and the next harmonic, which is their
  // midpoint on a logarithmic axis: edge 4 gives sqrt(4 * 5) = 4.472136. The outer two stay at 1
  // and 64.
  constexpr std::array kRows = {
      Row{"default", {1, 4, 16}, {1, 1.414214, 4.472136, 16.492423, 64}},
      Row{"low 8 pushes the rest", {8, 9, 10}, {1, 8.485281, 9.486833, 10.488088, 64}},
      Row{"widest", {8, 16, 48}, {1, 8.485281, 16.492423, 48.497423, 64}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const BandGeometry g(kRect, row.edges);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(g.boundaries()[k], row.boundaries[k], 1e-6);
    for (int band = 0; band < 4; ++band) {
      const auto k = static_cast<std::size_t>(band);
      // Neighbouring strips share a boundary, so four strips need five entries: band k runs from
      // entry k to entry k + 1.
      EXPECT_NEAR(g.strip(band).from, g.x(row.boundaries[k]), 1e-3);
      EXPECT_NEAR(g.strip(band).to, g.x(row.boundaries[k + 1]), 1e-3);
    }
    EXPECT_FLOAT_EQ(g.strip(3).to, 724) << "the fourth band ends at harmonic 64";
    for (int edge = 0; edge < 3; ++edge) {
      EXPECT_FLOAT_EQ(g.marker_x(edge), g.strip(edge).to);
    }
  }
}

TEST(BandGeometry, PlotAndColumns) {
  const BandGeometry g(kRect, Edges{1, 4, 16});
  EXPECT_FLOAT_EQ(g.plot().min.x, 60);
  EXPECT_FLOAT_EQ(g.plot().max.x, 700);
  EXPECT_FLOAT_EQ(g.plot().min.y, 126);
  EXPECT_FLOAT_EQ(g.plot().max.y, 326);
  EXPECT_FLOAT_EQ(g.column_width(), 160);
  for (int band = 0; band < 4; ++band) EXPECT_FLOAT_EQ(g.column_left(band), 60 + 160.0f * band);
}

TEST(BandGeometry, EdgeZoneEndsSeventyEightPixelsDown) {
  const BandGeometry g(kRect, Edges{1, 4, 16});
  EXPECT_TRUE(g.in_edge_zone(30));
  EXPECT_TRUE(g.in_edge_zone(107.9f));
  // The zone is measured from the rectangle's top and excludes its end: 30 + 78 = 108 is already
  // outside.
  EXPECT_FALSE(g.in_edge_zone(108));
  EXPECT_FALSE(g.in_edge_zone(200));
}

TEST(BandGeometry, ScalesClampToThePlot) {
  struct Row {
    const char* name;
    float db;
    float level_y;
    float gain_y;
  };
  // Levels run from 0 dB at the top to -84 dB at the bottom, gains from +24 to -24. A level of -12
  // dB is 200 * 12 / 84 = 200 / 7 px below 126, while a gain of -12 dB is at 226 + 50 = 276.
  // Not-a-number goes to the bottom for a level but to the 0 dB centre line for a gain.
  constexpr std::array kRows = {
      Row{"far above", 60, 126, 126},
      Row{"+24", 24, 126, 126},
      Row{"+12", 12, 126, 176},
      Row{"0", 0, 126, 226},
      Row{"-12", -12, 126 + 200.0f / 7, 276},
      Row{"-24", -24, 126 + 400.0f / 7, 326},
      Row{"downward threshold", -30, 326 - 200.0f * 54 / 84, 326},
      Row{"upward threshold", -42, 226, 326},
      Row{"-84", -84, 326, 326},
      Row{"silence", -120, 326, 326},
      Row{"minus infinity", -INFINITY, 326, 326},
      Row{"plus infinity", INFINITY, 126, 126},
      Row{"NaN", NAN, 326, 226},
  };
  const BandGeometry g(kRect, Edges{1, 4, 16});
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_FLOAT_EQ(g.level_y(row.db), row.level_y);
    EXPECT_FLOAT_EQ(g.gain_y(row.db), row.gain_y);
  }
}

TEST(BandValues, LabelsStandOnFiftyFiveHertzUntilAPitchIsKnown) {
  struct Row {
    const char* name;
    float band_pitch;
    float expected;
  };
  // Only a finite pitch above zero is used, with no lower limit near 55: 20.6 passes through
  // unchanged.
  constexpr std::array kRows = {
      Row{"no pitch yet", 0, 55}, Row{"a pitch", 110, 110},      Row{"negative", -3, 55},
      Row{"NaN", NAN, 55},        Row{"infinite", INFINITY, 55}, Row{"very low", 20.6f, 20.6f},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_FLOAT_EQ(tessork::label_pitch(row.band_pitch), row.expected);
  }
}

TEST(BandValues, ShownGainScalesTheLinearGainByDepth) {
  struct Row {
    const char* name;
    float compressor;
    float band_gain;
    float depth;
    float expected;
  };
  // Depth blends the linear gain with 1: +6 dB is a factor of 1.99526, half depth gives 1.49763,
  // and that is 3.508 dB rather than 3. Compressor and band gain are summed in dB first. Any
  // non-finite input yields 0 dB.
  constexpr std::array kRows = {
      Row{"nothing", 0, 0, 50, 0},
      Row{"full depth lift", 6, 0, 100, 6},
      Row{"full depth cut", -6, 0, 100, -6},
      Row{"half depth lift: linear, not dB", 6, 0, 50, 3.508097f},
      Row{"band gain adds to the compressor", 3, 3, 100, 6},
      Row{"band gain cancels a cut", -9, 9, 100, 0},
      Row{"depth 0", 12, 24, 0, 0},
      Row{"depth 0, cut", -24, -24, 0, 0},
      Row{"deepest cut stops at -120 dB", -200, 0, 100, -120},
      Row{"NaN band gain", 6, NAN, 100, 0},
      Row{"NaN depth", 6, 0, NAN, 0},
      Row{"infinite compressor gain", INFINITY, 0, 100, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(tessork::shown_gain_db(row.compressor, row.band_gain, row.depth), row.expected,
                1e-4);
  }
}

}  // namespace
