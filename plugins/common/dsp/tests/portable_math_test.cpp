// The signal path's own transcendental functions: within one unit in the last place of the
// C library's double result over each function's whole useful range, and the special values a
// filter design or a level meter can meet.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "common/dsp/portable_math.h"

namespace dsp {
namespace {

// How many floats lie between a and b (0: the same value).
double ulps_apart(float a, float b) {
  // Equal values leave here first, which also covers two infinities of the same sign, whose
  // difference would be NaN, and zeros of opposite sign.
  if (a == b) return 0.0;
  // The unit is the gap from |b| up to the next float, so b must be the reference value. For b = 1
  // the gap is 2^-23, and a = 1 - 2^-24 counts as 0.5.
  const float step =
      std::nextafter(std::fabs(b), std::numeric_limits<float>::infinity()) - std::fabs(b);
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) / step;
}

TEST(PortableMath, StaysWithinOneUlpOfTheExactValue) {
  struct Row {
    const char* name;
    std::function<float(float)> ours;
    std::function<double(double)> exact;
    float from, to;
    double absolute;  // also accepted: the series' absolute floor near a zero
  };
  // The exponential ranges run from results near the smallest subnormal to just below overflow:
  // 2^-149 is the smallest positive float, and 2^128 no longer fits. The tangent stops at 1.56,
  // short of its pole at π/2 ≈ 1.5708.
  const Row rows[] = {
      {"exp2", portable::exp2, [](double x) { return std::exp2(x); }, -149.0f, 127.9f, 0.0},
      {"exp", portable::exp, [](double x) { return std::exp(x); }, -103.0f, 88.7f, 0.0},
      {"exp10", portable::exp10, [](double x) { return std::pow(10.0, x); }, -44.0f, 38.5f, 0.0},
      {"log2", portable::log2, [](double x) { return std::log2(x); }, 1e-30f, 1e30f, 0.0},
      {"log10", portable::log10, [](double x) { return std::log10(x); }, 1e-30f, 1e30f, 0.0},
      {"sin", portable::sin, [](double x) { return std::sin(x); }, -7.0f, 7.0f, 1e-15},
      {"cos", portable::cos, [](double x) { return std::cos(x); }, -7.0f, 7.0f, 1e-15},
      {"tan", portable::tan, [](double x) { return std::tan(x); }, -1.56f, 1.56f, 1e-15},
  };
  constexpr int kSteps = 200000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Logarithmic steps for the logarithms, so every binade is visited.
    const bool geometric = row.from > 0.0f;
    int worse = 0;
    // The end is inclusive, so t reaches exactly 0 and 1 and both range limits are tried.
    for (int i = 0; i <= kSteps; ++i) {
      const double t = static_cast<double>(i) / kSteps;
      // The ratio is taken in double because 1e30 / 1e-30 = 1e60 overflows a float. Halfway, at t
      // = 0.5, the geometric steps are near x = 1, where the logarithms cross zero.
      const auto x = static_cast<float>(
          geometric ? row.from * std::pow(static_cast<double>(row.to) / row.from, t)
                    : row.from + (row.to - row.from) * t);
      // The reference is evaluated at the already rounded x, so rounding the step to float does
      // not count as an error of the function under test.
      const double exact = row.exact(x);
      const float got = row.ours(x);
      const double apart = ulps_apart(got, static_cast<float>(exact));
      // A point is a miss only when it fails both tolerances. The increment comes last, so it
      // counts every miss while only the first three per function are printed.
      if (apart > 1.0 && std::fabs(got - exact) > row.absolute && ++worse <= 3) {
        ADD_FAILURE() << "x = " << x << ": " << got << " against " << exact << ", " << apart
                      << " ulps";
      }
    }
    EXPECT_EQ(worse, 0);
  }
}

TEST(PortableMath, SpecialValues) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    float got;
    float expected;  // NaN: NaN
  };
  // These results must match exactly, with no one-ulp allowance, even for 0.01f. The smallest
  // subnormal is 2^-149, hence the logarithm of -149.
  const Row rows[] = {
      {"exp2(0)", portable::exp2(0.0f), 1.0f},
      {"exp2(10)", portable::exp2(10.0f), 1024.0f},
      {"exp2(-1)", portable::exp2(-1.0f), 0.5f},
      {"exp2 overflows", portable::exp2(200.0f), kInf},
      {"exp2 underflows", portable::exp2(-200.0f), 0.0f},
      {"exp2(-inf)", portable::exp2(-kInf), 0.0f},
      {"exp2(inf)", portable::exp2(kInf), kInf},
      {"exp2(NaN)", portable::exp2(kNaN), kNaN},
      {"exp(0)", portable::exp(0.0f), 1.0f},
      {"exp10(0)", portable::exp10(0.0f), 1.0f},
      {"exp10(1)", portable::exp10(1.0f), 10.0f},
      {"exp10(2)", portable::exp10(2.0f), 100.0f},
      {"exp10(-2)", portable::exp10(-2.0f), 0.01f},
      {"log2(1)", portable::log2(1.0f), 0.0f},
      {"log2(8)", portable::log2(8.0f), 3.0f},
      {"log2(0.25)", portable::log2(0.25f), -2.0f},
      {"log2(0)", portable::log2(0.0f), -kInf},
      {"log2(-1)", portable::log2(-1.0f), kNaN},
      {"log2(inf)", portable::log2(kInf), kInf},
      {"log2(NaN)", portable::log2(kNaN), kNaN},
      {"log2 of a subnormal", portable::log2(std::numeric_limits<float>::denorm_min()), -149.0f},
      {"log10(1)", portable::log10(1.0f), 0.0f},
      {"log10(1000)", portable::log10(1000.0f), 3.0f},
      {"log10(0)", portable::log10(0.0f), -kInf},
      {"sin(0)", portable::sin(0.0f), 0.0f},
      {"cos(0)", portable::cos(0.0f), 1.0f},
      {"tan(0)", portable::tan(0.0f), 0.0f},
      {"sin(inf)", portable::sin(kInf), kNaN},
      {"cos(NaN)", portable::cos(kNaN), kNaN},
      {"tan(-inf)", portable::tan(-kInf), kNaN},
  };
  for (const Row& row : rows) {
    // NaN compares unequal even to itself, so an equality check could never pass for these rows.
    if (std::isnan(row.expected)) {
      EXPECT_TRUE(std::isnan(row.got)) << row.name << ": " << row.got;
    } else {
      // Equality accepts matching infinities but does not tell -0 from +0.
      EXPECT_EQ(row.got, row.expected) << row.name;
    }
  }
}

}  // namespace
}  // namespace dsp
