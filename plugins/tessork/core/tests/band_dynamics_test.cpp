#include "tessork/core/band_dynamics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "common/dsp/testing/test_signals.h"
#include "tessork/core/band_window.h"
#include "tessork/core/gain_law.h"
#include "tessork/core/one_pole.h"
#include "tessork/core/tests/reference/reference_band_dynamics.h"

namespace tessork {
namespace {

// The rows sit on the corners of the curve. The gain is 0 at −42, −36 and −30 dB and negative
// above. Below −42 dB the lift is 0.75 dB per dB: −60 dB is 18 below, which gives 13.5, and `up`
// 0.5 halves it. From −72 down to −84 dB the lift fades out by s(x) = x²(3 − 2x), with x = (level
// + 84) / 12.
TEST(GainLaw, StaticCurve) {
  struct Row {
    float level_db, up, down, expected;
  };
  // −80 dB: lift min(38 · 0.75, 24) = 24 times s(1/3) = 7/27.
  constexpr std::array<Row, 12> kRows = {{
      {-36.0f, 1.0f, 1.0f, 0.0f},
      {-42.0f, 1.0f, 1.0f, 0.0f},
      {-30.0f, 1.0f, 1.0f, 0.0f},
      {-20.0f, 1.0f, 1.0f, -9.5f},
      {-20.0f, 1.0f, 0.0f, 0.0f},
      {-20.0f, 1.0f, 0.5f, -4.75f},
      {-60.0f, 1.0f, 1.0f, 13.5f},
      {-60.0f, 0.5f, 1.0f, 6.75f},
      {-80.0f, 1.0f, 1.0f, 24.0f * 7.0f / 27.0f},
      {-72.0f, 1.0f, 1.0f, 22.5f},
      {-84.0f, 1.0f, 1.0f, 0.0f},
      {-120.0f, 1.0f, 1.0f, 0.0f},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::to_string(row.level_db) + " dB up " + std::to_string(row.up) + " down " +
                 std::to_string(row.down));
    const float scalar = GainLaw::gain_db(row.level_db, row.up, row.down);
    EXPECT_NEAR(scalar, row.expected, 1e-4f);
    // The four-lane curve is the same operations lane by lane.
    dsp::simd::F4 lanes = {row.level_db, -36.0f, row.level_db, -90.0f};
    // This overload works in place, so `lanes` holds gains afterwards. The row's level sits in
    // lanes 0 and 2 beside different neighbours, which shows that a lane's result depends on its
    // own level alone; lane 1, at −36 dB, has to come out as exactly 0.
    GainLaw::gain_db(lanes, row.up, row.down);
    EXPECT_EQ(lanes[0], scalar);
    EXPECT_EQ(lanes[2], scalar);
    EXPECT_EQ(lanes[1], 0.0f);
  }
  // The limit applies after scaling: with half the slope −78 dB is not yet limited.
  EXPECT_NEAR(GainLaw::gain_db(-74.0f, 0.5f, 1.0f),
              32.0f * 0.375f * (5.0f / 6.0f) * (5.0f / 6.0f) * (3.0f - 5.0f / 3.0f), 1e-3f);
}

// A new window has length 1 until another length is set, so the mean is the newest energy itself,
// with nothing left over from the 7.0 or 2.0 of other frames.
TEST(BandWindow, LengthOneFollowsInstantEnergy) {
  BandWindow<float> w(10);
  for (const float e : {0.5f, 2.0f, 0.0f, 7.0f}) EXPECT_EQ(w.step(e), e);
}

// A new length waits for the re-sum that ends the current window. With length 4 from frame 1,
// re-sums fall on frames 5 and 9; the length 2 set after frame 5 therefore leaves frames 6 to 8
// dividing by 4 and takes over at frame 9.
TEST(BandWindow, MeanOverWindowAndNewLengthAtResum) {
  BandWindow<float> w(10);
  w.set_next_length(4);
  // The first frame ends the length-1 window; its re-sum takes 4 into use at once.
  EXPECT_EQ(w.step(1.0f), 0.25f);
  EXPECT_EQ(w.length(), 4u);
  EXPECT_FLOAT_EQ(w.step(2.0f), 0.75f);
  EXPECT_FLOAT_EQ(w.step(3.0f), 1.5f);
  EXPECT_FLOAT_EQ(w.step(4.0f), 2.5f);
  EXPECT_FLOAT_EQ(w.step(8.0f), (2.0f + 3.0f + 4.0f + 8.0f) / 4.0f);
  w.set_next_length(2);
  w.step(0.0f);
  w.step(0.0f);
  EXPECT_FLOAT_EQ(w.step(6.0f), (8.0f + 0.0f + 0.0f + 6.0f) / 4.0f);
  EXPECT_FLOAT_EQ(w.step(2.0f), (6.0f + 2.0f) / 2.0f);  // re-summed with length 2
  EXPECT_EQ(w.length(), 2u);
}

// A sum kept by adding the new energy and subtracting the old one gathers rounding errors, which
// would remain as a false level in silence. A negative mean would be worse: a level is 10
// log10(mean + 1e-12), which has no value once the mean falls below −1e-12.
TEST(BandWindow, RunningSumStaysExactAndNonNegative) {
  BandWindow<float> w(1602);
  w.set_next_length(873);
  float worst = 0.0f;
  for (int i = 0; i < 48000; ++i) {
    const float e = i < 24000 ? 1.0f + 0.5f * std::sin(0.01f * static_cast<float>(i)) : 0.0f;
    const float mean = w.step(e);
    // Within 873 frames the window holds only silence, within 873 more an exact re-sum came.
    if (i > 24000 + 2 * 873) worst = std::max(worst, std::fabs(mean));
    ASSERT_GE(mean, 0.0f);
  }
  EXPECT_EQ(worst, 0.0f);  // after the loud part leaves, re-sums return exactly to silence
}

// Bands go in order from lane 0; leaving out `right` gives a silent right channel, as the mono
// steps use.
StereoBands lanes(const std::array<float, 4>& left, const std::array<float, 4>& right = {}) {
  return {dsp::simd::F4{left[0], left[1], left[2], left[3]},
          dsp::simd::F4{right[0], right[1], right[2], right[3]}};
}

using reference::BandInputs;

// One frame as a run of one: the wet sample of each channel.
std::array<float, 2> step(BandDynamics& d, const StereoBands& bands, bool stereo,
                          const BandInputs& in) {
  // Only entry 0 of the per-frame arrays is filled, which is enough because `frames` is 1.
  BandRun run;
  run.frames = 1;
  run.bands[0] = bands;
  run.drive_db[0] = in.drive_db;
  run.depth[0] = in.depth;
  run.gains[0] = dsp::simd::F4{in.gains[0], in.gains[1], in.gains[2], in.gains[3]};
  run.upward = in.upward;
  run.downward = in.downward;
  d.step_run(run, stereo);
  return run.wet[0];
}

TEST(BandDynamics, AttackOnRiseReleaseOnFall) {
  BandDynamics d(48000.0f, 1602);
  d.set_time(100.0f);
  const BandInputs in{0.0f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f};
  const std::array<float, 4> loud = {0.5f, 0.5f, 0.5f, 0.5f};
  const std::array<float, 4> zero{};
  // The window has length 1: L = 10 log10(0.25) for every band, taken at once out of silence.
  step(d, lanes(loud), false, in);
  const float target = 10.0f * std::log10(0.25f + 1e-12f);
  const auto settled = d.levels_db();
  step(d, lanes(zero), false, in);
  const float silent = 10.0f * std::log10(1e-12f);
  for (std::size_t b = 0; b < 4; ++b) {
    const float r = one_pole_coefficient(BandDynamics::kReleaseMs[b], 48000.0);
    EXPECT_NEAR(d.levels_db()[b], settled[b] + (silent - settled[b]) * r, 1e-3f) << b;
  }
  const auto fallen = d.levels_db();
  step(d, lanes(loud), false, in);
  for (std::size_t b = 0; b < 4; ++b) {
    const float a = one_pole_coefficient(BandDynamics::kAttackMs[b], 48000.0);
    EXPECT_NEAR(d.levels_db()[b], fallen[b] + (target - fallen[b]) * a, 1e-3f) << b;
  }
}

TEST(BandDynamics, TimeScalesAttackAndRelease) {
  BandDynamics fast(48000.0f, 1602), slow(48000.0f, 1602);
  fast.set_time(10.0f);
  slow.set_time(1000.0f);
  const BandInputs in{0.0f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f};
  const std::array<float, 4> loud = {0.5f, 0.5f, 0.5f, 0.5f};
  const std::array<float, 4> zero{};
  const float target = 10.0f * std::log10(0.25f + 1e-12f);
  const float silent = 10.0f * std::log10(1e-12f);
  struct Row {
    const char* name;
    BandDynamics& d;
    double attack_ms, release_ms;  // band 1
  };
  const std::array<Row, 2> kRows = {{{"10 %", fast, 3.0, 20.0}, {"1000 %", slow, 300.0, 2000.0}}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    step(row.d, lanes(loud), false, in);  // taken at once out of silence
    step(row.d, lanes(zero), false, in);
    EXPECT_NEAR(row.d.levels_db()[0],
                target + (silent - target) * one_pole_coefficient(row.release_ms, 48000.0), 1e-3f);
    const float fallen = row.d.levels_db()[0];
    step(row.d, lanes(loud), false, in);
    EXPECT_NEAR(row.d.levels_db()[0],
                fallen + (target - fallen) * one_pole_coefficient(row.attack_ms, 48000.0), 1e-3f);
  }
}

// A band below the lift fade (−84 dB) is silent: it takes its measured level L at once for as
// long as L does not fall, so a note after silence never climbs through the lift zone. Any fall
// ends that, and from there on attack and release apply until the level is below −84 dB again.
TEST(BandDynamics, OutOfSilenceTakesTheMeasuredLevelWhileItRises) {
  enum class Expect { Taken, Attack, Release };
  struct Segment {
    float energy;  // of every band, per frame; the window has length 1
    int frames;
  };
  struct Row {
    const char* name;
    float drive_db;
    std::array<Segment, 3> segments;  // one of 0 frames adds nothing; the last frame is checked
    Expect last;
  };
  // 250 ms of silence bring band 1 (release 200 ms) from −6 dB to −87 dB, 50 ms only to −31 dB;
  // 50 dB of drive makes silence read −70 dB.
  constexpr std::array<Row, 8> kRows = {{
      {"out of silence", 0.0f, {{{0.25f, 1}, {0.0f, 0}, {0.0f, 0}}}, Expect::Taken},
      {"keeps rising", 0.0f, {{{0.01f, 1}, {0.1f, 1}, {0.25f, 1}}}, Expect::Taken},
      {"holds, then rises on", 0.0f, {{{0.25f, 1}, {0.25f, 1}, {0.5f, 1}}}, Expect::Taken},
      {"first fall", 0.0f, {{{0.25f, 1}, {0.1f, 1}, {0.0f, 0}}}, Expect::Release},
      {"rise after a fall", 0.0f, {{{0.25f, 1}, {0.1f, 1}, {0.25f, 1}}}, Expect::Attack},
      {"after a long rest", 0.0f, {{{0.25f, 1}, {0.0f, 12000}, {0.25f, 1}}}, Expect::Taken},
      {"after a short rest", 0.0f, {{{0.25f, 1}, {0.0f, 2400}, {0.25f, 1}}}, Expect::Attack},
      {"drive keeps silence above the fade",
       50.0f,
       {{{0.25f, 1}, {0.0f, 12000}, {0.25f, 1}}},
       Expect::Attack},
  }};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    BandDynamics d(48000.0f, 1602);
    d.set_time(100.0f);
    const BandInputs in{row.drive_db, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f};
    std::array<float, 4> before{};
    float energy = 0.0f;
    for (const Segment& segment : row.segments) {
      for (int i = 0; i < segment.frames; ++i) {
        before = d.levels_db();
        energy = segment.energy;
        const float x = std::sqrt(energy);
        step(d, lanes({x, x, x, x}), false, in);
      }
    }
    const float level = 10.0f * std::log10(energy + 1e-12f) + row.drive_db;
    for (std::size_t b = 0; b < 4; ++b) {
      float expected = level;
      if (row.last == Expect::Attack) {
        expected = before[b] +
                   (level - before[b]) * one_pole_coefficient(BandDynamics::kAttackMs[b], 48000.0);
      } else if (row.last == Expect::Release) {
        expected = before[b] +
                   (level - before[b]) * one_pole_coefficient(BandDynamics::kReleaseMs[b], 48000.0);
      }
      EXPECT_NEAR(d.levels_db()[b], expected, 1e-3f) << "band " << b + 1;
    }
  }
}

// Two equal channels must measure like one of them; a plain sum of both energies would read 3 dB
// higher and shift every gain. Doubling and halving are exact in binary floats, so the comparison
// can ask for equality rather than a tolerance.
TEST(BandDynamics, StereoPairOfOneSignalReadsLikeMono) {
  BandDynamics mono(48000.0f, 1602), stereo(48000.0f, 1602);
  mono.set_time(100.0f);
  stereo.set_time(100.0f);
  mono.set_window_length(200);
  stereo.set_window_length(200);
  const BandInputs in{3.0f, 0.5f, {1.0f, 2.0f, 1.0f, 0.5f}, 1.0f, 1.0f};
  const auto signal = dsp::test::sine(220.0, 48000.0, 4800, 0.3);
  for (const float x : signal) {
    const std::array<float, 4> bands = {x, 0.5f * x, 0.1f * x, 0.01f * x};
    const auto m = step(mono, lanes(bands), false, in);
    const auto s = step(stereo, lanes(bands, bands), true, in);
    ASSERT_EQ(m[0], s[0]);
    ASSERT_EQ(s[0], s[1]);
  }
  EXPECT_EQ(mono.levels_db(), stereo.levels_db());
  EXPECT_EQ(mono.gains_db(), stereo.gains_db());
}

// At depth 0 each band's factor has to be 1, whatever the gain law or the band gains give: the
// expected sum is (1 − 0.25 + 0.5 + 0.125) · x = 1.375 · x, although the gains run from 0.1 to 4
// and the drive adds 12 dB.
TEST(BandDynamics, DepthZeroIsThePlainSumWhateverTheBandGains) {
  BandDynamics d(48000.0f, 1602);
  d.set_time(100.0f);
  const BandInputs in{12.0f, 0.0f, {4.0f, 0.1f, 2.0f, 0.5f}, 1.0f, 1.0f};
  for (const float x : dsp::test::sine(100.0, 48000.0, 2000, 0.9)) {
    const std::array<float, 4> bands = {x, -0.25f * x, 0.5f * x, 0.125f * x};
    const auto wet = step(d, lanes(bands, bands), true, in);
    ASSERT_FLOAT_EQ(wet[0], bands[0] + bands[1] + bands[2] + bands[3]);
  }
}

// −120 dB is the level of zero energy, 10 log10(1e-12), and the gain law gives 0 there, so both
// values are exact.
TEST(BandDynamics, ResetReturnsLevelsToSilence) {
  BandDynamics d(48000.0f, 1602);
  d.set_time(100.0f);
  const BandInputs in{0.0f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f};
  for (int i = 0; i < 1000; ++i) step(d, lanes({0.5f, 0.5f, 0.5f, 0.5f}), false, in);
  d.reset();
  for (std::size_t b = 0; b < 4; ++b) {
    EXPECT_EQ(d.levels_db()[b], -120.0f);
    EXPECT_EQ(d.gains_db()[b], 0.0f);
  }
}

TEST(BandDynamics, MatchesOneBandAtATimeWithinFloatRounding) {
  // Band signals from quiet to loud, window lengths and inputs that change as the engine's do.
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  BandDynamics fast(48000.0f, 1602);
  reference::BandDynamics plain(48000.0f, 1602);
  fast.set_time(60.0f);
  plain.set_time(60.0f);
  float worst_wet = 0.0f, worst_level = 0.0f;
  for (int i = 0; i < 96000; ++i) {
    if (i % 2000 == 0) {
      // Lengths go 1, 38, 75 and so on; the remainder keeps them at 1600 or less, within the
      // capacity of 1602.
      const auto length = static_cast<std::uint32_t>(1 + (i / 2000) * 37 % 1600);
      fast.set_window_length(length);
      plain.set_window_length(length);
    }
    // The exponent is minus a whole number from 0 to 4, so the loudness falls from 1 to 1e-4 in
    // steps of ten, every 9000 frames. Changes of loudness and of window length thus mostly fall
    // on different frames.
    const float loudness = std::pow(10.0f, -4.0f * static_cast<float>((i / 9000) % 5) / 4.0f);
    const std::array<float, 4> left = {loudness * unit(rng), 0.5f * loudness * unit(rng),
                                       0.2f * loudness * unit(rng), 0.01f * unit(rng)};
    // Bands 2 and 4 are silent on the right, so the two channels differ in more than their noise.
    const std::array<float, 4> right = {loudness * unit(rng), 0.0f, 0.3f * loudness * unit(rng),
                                        0.0f};
    const BandInputs in{
        static_cast<float>(i % 7) - 3.0f, 0.8f, {1.5f, 0.7f, 1.0f, 2.0f}, 0.9f, 0.6f};
    const auto a = step(fast, lanes(left, right), true, in);
    const auto b = plain.step(left, right, true, in);
    // Bands with different factors cancel in the sum, so errors are measured against the size of
    // the bands: a factor off by 1e-6 moves the sum by 1e-6 · factor · |band|.
    float size = 1e-6f;
    for (std::size_t band = 0; band < 4; ++band)
      size += std::fabs(left[band]) + std::fabs(right[band]);
    for (std::size_t c = 0; c < 2; ++c)
      worst_wet = std::max(worst_wet, std::fabs(a[c] - b[c]) / size);
    for (std::size_t band = 0; band < 4; ++band) {
      worst_level =
          std::max(worst_level, std::fabs(fast.levels_db()[band] - plain.levels_db()[band]));
    }
  }
  EXPECT_LT(worst_wet, 2e-5f);  // factors up to ~20 with a relative error within 1e-6
  EXPECT_LT(worst_level, 1e-3f);
}

}  // namespace
}  // namespace tessork
