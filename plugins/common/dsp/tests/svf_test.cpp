/*
 * Checks the filter from outside and inside: its measured gain on steady tones against a
 * closed-form Butterworth curve, then its coefficients at extreme corners and its state across a
 * design change. Svf holds only the coefficients and SvfState the memory, which is why one state
 * can be ticked with two designs in turn.
 */
#include "common/dsp/svf.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "common/dsp/testing/test_signals.h"

namespace dsp {
namespace {

// 1/√2, the Q at which a second-order section has the Butterworth response used for the expected
// gains.
constexpr float kButterworthQ = 0.70710677f;
constexpr double kFs = 48000.0;

// The trapezoidal design maps analog frequency Ω to tan(π f / fs), so the digital response equals
// the analog Butterworth one at the warped frequency ratio w.
double warped_ratio(double hz, double corner) {
  // Warping matters most toward Nyquist: 5000 Hz over a 1000 Hz corner gives about 5.18 rather
  // than 5. At the corner itself the ratio is exactly 1.
  return std::tan(std::numbers::pi * hz / kFs) / std::tan(std::numbers::pi * corner / kFs);
}

TEST(Svf, MagnitudeMatchesWarpedButterworth) {
  struct Row {
    const char* kind;
    double corner;
    double hz;
  };
  constexpr std::array<Row, 12> kRows = {{
      {"low", 1000, 100},
      {"low", 1000, 1000},
      {"low", 1000, 5000},
      {"low", 80, 40},
      {"high", 1000, 100},
      {"high", 1000, 1000},
      {"high", 1000, 5000},
      {"high", 80, 40},
      {"all", 1000, 100},
      {"all", 1000, 1000},
      {"all", 1000, 15000},
      {"all", 50, 20},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::string(row.kind) + " " + std::to_string(row.corner) + " @ " +
                 std::to_string(row.hz));
    const std::string kind = row.kind;
    const float fs = static_cast<float>(kFs);
    const float fc = static_cast<float>(row.corner);
    const Svf f = kind == "low"    ? Svf::lowpass(fs, fc, kButterworthQ)
                  : kind == "high" ? Svf::highpass(fs, fc, kButterworthQ)
                                   : Svf::allpass(fs, fc, kButterworthQ);
    // A fresh state for each row keeps the tail of one filter out of the next measurement.
    SvfState state;
    // The lambda holds state by reference, so it carries over from sample to sample. Each tone
    // fits whole cycles into the measured half second (20 Hz gives 10), so the filter's phase
    // shift does not alter the RMS.
    const double measured =
        test::tone_gain_db([&](float x) { return state.tick(f, x); }, row.hz, kFs);
    const double w = warped_ratio(row.hz, row.corner);
    // At w = 1 low and high both give 1/√2, about −3.01 dB; the allpass must stay at 0 dB at every
    // frequency.
    const double magnitude = kind == "low"    ? 1.0 / std::sqrt(1.0 + std::pow(w, 4))
                             : kind == "high" ? w * w / std::sqrt(1.0 + std::pow(w, 4))
                                              : 1.0;
    EXPECT_NEAR(measured, test::to_db(magnitude), 0.01);
  }
}

TEST(Svf, CornerIsLimitedToNearNyquistAndAboveZero) {
  // The limit is 23520 Hz, just short of the 24000 Hz where tan(π f / fs) has its pole. Higher
  // corners must give identical coefficients, hence the exact comparisons.
  const Svf at_limit = Svf::lowpass(48000.0f, 0.49f * 48000.0f, kButterworthQ);
  for (const float hz : {30000.0f, 1e9f, std::numeric_limits<float>::infinity()}) {
    const Svf above = Svf::lowpass(48000.0f, hz, kButterworthQ);
    EXPECT_EQ(above.a1, at_limit.a1) << hz;
    EXPECT_EQ(above.a2, at_limit.a2) << hz;
    EXPECT_EQ(above.a3, at_limit.a3) << hz;
  }
  for (const float hz : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
    // Q is zero here as well, so the coefficients must stay finite with both arguments degenerate.
    const Svf below = Svf::highpass(48000.0f, hz, 0.0f);
    EXPECT_TRUE(std::isfinite(below.a1) && std::isfinite(below.a2) && std::isfinite(below.a3) &&
                std::isfinite(below.m1))
        << hz;
  }
}

TEST(SvfState, StateSurvivesCoefficientChangeAndResets) {
  const Svf a = Svf::lowpass(48000.0f, 200.0f, kButterworthQ);
  const Svf b = Svf::lowpass(48000.0f, 400.0f, kButterworthQ);
  SvfState s;
  // 100 samples are about 2.1 ms, under half a period of 200 Hz, so the step response is still
  // rising and the next tick has room to increase ic2.
  for (int i = 0; i < 100; ++i) s.tick(a, 1.0f);
  const float before = s.ic2;
  EXPECT_GT(before, 0.0f);
  s.tick(b, 1.0f);
  EXPECT_GT(s.ic2, before);  // a design change continues from the held state, no jump to zero
  s.reset();
  // With zero input, anything left in the state would appear in the output, so an exact zero shows
  // the reset took effect.
  EXPECT_EQ(s.tick(a, 0.0f), 0.0f);
}

}  // namespace
}  // namespace dsp
