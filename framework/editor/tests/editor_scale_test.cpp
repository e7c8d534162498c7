/*
 * Checks the scale arithmetic between page and physical sizes: which scales are accepted, how
 * sizes round, and how a page size is clamped. The tables give worked cases, and a sweep over many
 * sides and scales covers the round trip. Each test calls the functions directly and shares
 * nothing but kMinimum.
 */
#include "framework/editor/editor_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace fw {
namespace {

constexpr EditorSize kMinimum{960, 610};

TEST(EditorScale, OnlyFiniteScalesFromOneToFourAreTaken) {
  struct Row {
    const char* name;
    double scale;
    bool taken;
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Both ends of the range are included. NaN is a case of its own, since it fails every ordered
  // comparison, and a check written as "below 1 or above 4" would let it through.
  constexpr std::array kRows = {
      Row{"1", 1, true},
      Row{"1.5", 1.5, true},
      Row{"4", 4, true},
      Row{"just under 1", 0.999, false},
      Row{"just over 4", 4.001, false},
      Row{"0", 0, false},
      Row{"0.5", 0.5, false},
      Row{"5", 5, false},
      Row{"negative", -2, false},
      Row{"NaN", std::numeric_limits<double>::quiet_NaN(), false},
      Row{"infinity", kInf, false},
      Row{"minus infinity", -kInf, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(is_editor_scale(row.scale), row.taken);
  }
}

TEST(EditorScale, PageAndPhysicalSizesConvertRounded) {
  struct Row {
    const char* name;
    EditorSize page;
    double scale;
    EditorSize physical;
  };
  constexpr std::array kRows = {
      Row{"1×", {1040, 650}, 1, {1040, 650}},
      Row{"2×", {1040, 650}, 2, {2080, 1300}},
      Row{"2×, the minimum", {960, 610}, 2, {1920, 1220}},
      Row{"1.5×", {1040, 650}, 1.5, {1560, 975}},
      Row{"1.25×, 812.5 rounds up", {1040, 650}, 1.25, {1300, 813}},
      Row{"1.5×, odd sides", {1041, 651}, 1.5, {1562, 977}},
      Row{"4×", {1040, 650}, 4, {4160, 2600}},
  };
  // Each row is checked in both directions: 1041 × 1.5 = 1561.5 rounds to 1562, and 1562 / 1.5 =
  // 1041.3 rounds back to 1041.
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(to_physical(row.page, row.scale), row.physical);
    EXPECT_EQ(to_page(row.physical, row.scale), row.page);
  }
}

// What set_size relies on: whatever physical size a page size became converts back to it.
TEST(EditorScale, EveryPageSizeSurvivesTheTripToPhysicalAndBack) {
  constexpr std::array kScales = {1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 10.0 / 3, 4.0};
  for (const double scale : kScales) {
    SCOPED_TRACE(scale);
    for (std::uint32_t side = 1; side <= 4096; ++side) {
      // Unequal sides would show up a swap of width and height. The trip works because rounding
      // moves a physical side by at most half a pixel, and dividing by a scale above 1 makes that
      // less than half a page pixel.
      const EditorSize page{side, side + 1};
      ASSERT_EQ(to_page(to_physical(page, scale), scale), page) << "side " << side;
    }
  }
}

TEST(EditorScale, ClampKeepsTheMinimumAndThePhysicalSideWithinTheLimit) {
  struct Row {
    const char* name;
    EditorSize page;
    double scale;
    EditorSize clamped;
  };
  constexpr std::array kRows = {
      Row{"inside", {1040, 650}, 2, {1040, 650}},
      Row{"below the minimum", {800, 500}, 2, {960, 610}},
      Row{"zero", {0, 0}, 1, {960, 610}},
      Row{"huge at 1×", {100000, 100000}, 1, {kMaxEditorSide, kMaxEditorSide}},
      Row{"huge at 2×", {100000, 100000}, 2, {8192, 8192}},
      Row{"huge at 3×: 16384 / 3 = 5461.3", {100000, 100000}, 3, {5461, 5461}},
      Row{"huge at 1.5×: 16384 / 1.5 = 10922.7", {100000, 100000}, 1.5, {10922, 10922}},
      Row{"one side huge", {100000, 700}, 4, {4096, 700}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // The limit must be divided and rounded down: at 1.5×, a page side of 10923 would become
    // 16384.5, which rounds to 16385, one over the limit. The physical checks below catch that for
    // each row.
    const EditorSize clamped = clamp_page(row.page, kMinimum, row.scale);
    EXPECT_EQ(clamped, row.clamped);
    const EditorSize physical = to_physical(clamped, row.scale);
    EXPECT_LE(physical.width, kMaxEditorSide);
    EXPECT_LE(physical.height, kMaxEditorSide);
  }
}

}  // namespace
}  // namespace fw
