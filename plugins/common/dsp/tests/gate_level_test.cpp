// The gate thresholds: the comparisons they stand for, and the same floats as a walk that probes
// every float on its way, for gates in the range, at the level floor and beyond.
#include "common/dsp/gate_level.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dsp {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Every probe taken, no shortcut: 64 floats at most in each direction.
float walk(float db, float t, bool above) {
  const auto past = [&](float v) { return above ? db_level(v) > db : db_level(v) < db; };
  const float toward = above ? 0.0f : kInf, away = above ? kInf : 0.0f;
  if (t == 0.0f || std::isinf(t)) return t;
  for (int i = 0; i < 64 && past(t); ++i) t = std::nextafter(t, toward);
  for (int i = 0; i < 64; ++i) {
    const float next = std::nextafter(t, away);
    if (past(next)) break;
    t = next;
  }
  return t;
}

std::uint32_t bits(float v) {
  return std::bit_cast<std::uint32_t>(v);
}

TEST(GateLevel, SameFloatsAsTheFullWalk) {
  // Host values, values on a coarse sweep, the floor (−180 dB) and below it, where the walk stops
  // after 64 floats, and far outside.
  constexpr std::array kGates = {-60.0f,      -42.0f,  -33.3f,  -20.0f,  -47.11f,
                                 -20.000002f, -0.0f,   12.5f,   -179.9f, -180.0f,
                                 -186.0f,     -200.0f, -400.0f, -900.0f, 300.0f};
  for (const float gate : kGates) {
    SCOPED_TRACE(gate);
    const GateLevel level = GateLevel::of(gate);
    const float open = std::pow(10.0f, gate / 20.0f);
    const float close = std::pow(10.0f, (gate - 6.0f) / 20.0f);
    EXPECT_EQ(bits(level.open_above), bits(walk(gate, open, true)));
    EXPECT_EQ(bits(level.close_below), bits(walk(gate - 6.0f, close, false)));
    EXPECT_EQ(bits(level.silence_power), bits(close * close));
  }
  for (float gate = -60.0f; gate <= -20.0f; gate += 0.0173f) {
    const GateLevel level = GateLevel::of(gate);
    ASSERT_EQ(bits(level.open_above), bits(walk(gate, std::pow(10.0f, gate / 20.0f), true)))
        << gate;
    ASSERT_EQ(bits(level.close_below),
              bits(walk(gate - 6.0f, std::pow(10.0f, (gate - 6.0f) / 20.0f), false)))
        << gate;
  }
}

TEST(GateLevel, ThresholdsAreTheBoundariesOfTheDbComparisons) {
  for (float gate = -60.0f; gate <= -20.0f; gate += 0.0173f) {
    SCOPED_TRACE(gate);
    const GateLevel level = GateLevel::of(gate);
    ASSERT_FALSE(db_level(level.open_above) > gate);
    ASSERT_TRUE(db_level(std::nextafter(level.open_above, kInf)) > gate);
    ASSERT_FALSE(db_level(level.close_below) < gate - 6.0f);
    ASSERT_TRUE(db_level(std::nextafter(level.close_below, 0.0f)) < gate - 6.0f);
  }
}

TEST(GateLevel, NonFiniteGates) {
  struct Row {
    const char* name;
    float gate, open_above, close_below;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::array<Row, 3> kRows = {{
      {"NaN: never opens, never closes", nan, kInf, 0.0f},
      {"+inf: never opens, always closes", kInf, kInf, kInf},
      {"-inf: always opens, never closes", -kInf, -1.0f, 0.0f},
  }};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const GateLevel level = GateLevel::of(row.gate);
    EXPECT_EQ(level.open_above, row.open_above);
    EXPECT_EQ(level.close_below, row.close_below);
  }
}

}  // namespace
}  // namespace dsp
