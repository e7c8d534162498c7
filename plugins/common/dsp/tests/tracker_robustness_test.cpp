// Bad input: NaN, infinities, denormals, huge values and full-scale square waves never give the
// sink a non-finite pitch, never crash, and never leave a state non-finite; reset brings a
// battered tracker back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tests/tracker_harness.h"
#include "common/dsp/tracker.h"

namespace dsp {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

// ASSERT_* leaves only this helper, not the test that called it, so a failure here still lets the
// caller run its next source, rate or gate level. The first bad call is printed through
// describe(), which is useful only if the caller kept sink.now in step with the clock.
void expect_all_finite(const Tracker& t, const test::RecordingSink& sink) {
  for (const auto& c : sink.calls) ASSERT_TRUE(std::isfinite(c.note)) << c.describe();
  ASSERT_TRUE(std::isfinite(t.envelope()));
  for (const float v : t.front_end().ring()) ASSERT_TRUE(std::isfinite(v));
  // A recursive filter feeds z1 and z2 back into itself, so one NaN left there would spoil every
  // later output even with good input.
  for (int i = 0; i < 2; ++i) {
    const Biquad& q = t.front_end().section(i);
    ASSERT_TRUE(std::isfinite(q.z1) && std::isfinite(q.z2));
  }
  ASSERT_TRUE(std::isfinite(t.follower().held_pitch()));
  ASSERT_TRUE(std::isfinite(t.follower().confidence()));
}

// A tone with bad samples sprinkled in, for every source and both bends settings.
TEST(BadInput, NonFiniteAndHugeSamplesNeverReachTheSink) {
  for (const Source source : {Source::Audio, Source::Note, Source::MIDI}) {
    for (const bool bends : {false, true}) {
      Tracker t(48000.0f);
      t.configure(-42.0f, source, Pitch{bends, Scale::Off, 40}, true);
      test::RecordingSink sink;
      auto x = test::tone(test::Wave::Saw, 98.0, 48000.0, 96000);
      const float bad[] = {kNaN, kInf, -kInf, 3e38f, -3e38f, 1e20f, kDenormal};
      // The bad values take turns, 997 samples apart: NaN at 5000, infinity at 5997, and NaN again
      // at 11979. That makes 92 bad samples among the 96000.
      for (std::size_t i = 5000, k = 0; i < x.size(); i += 997, ++k) x[i] = bad[k % 7];
      for (std::size_t i = 0; i < x.size(); ++i) {
        // Queues notes 40 to 59, one every 4800 samples, whatever the source. None is released, so
        // under MIDI the 20 notes also overflow the 16-note stack.
        if (i % 4800 == 0) t.note_on(static_cast<std::uint8_t>(40 + i / 4800));
        sink.now = t.clock();
        t.process(x[i], sink);
      }
      expect_all_finite(t, sink);
    }
  }
}

TEST(BadInput, ASingleNaNDoesNotPoisonThePrefilter) {
  Tracker t(48000.0f);
  test::RecordingSink sink;
  t.process(kNaN, sink);
  t.process(kInf, sink);
  test::feed(t, test::sine(220.0, 48000.0, 24000, 0.5), sink);
  expect_all_finite(t, sink);
  ASSERT_EQ(sink.calls.size(), 1u);
  // 220 Hz is note 69 + 12 · log2(220 / 440) = 57.
  EXPECT_NEAR(sink.calls[0].note, 57.0f, 0.1f);  // the tracker goes on working, no reset needed
}

TEST(BadInput, OnlyNonFiniteInputIsSilence) {
  Tracker t(48000.0f);
  test::RecordingSink sink;
  for (int i = 0; i < 48000; ++i) t.process(i % 2 == 0 ? kNaN : -kInf, sink);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_FALSE(t.gate_open());
  expect_all_finite(t, sink);
  EXPECT_TRUE(t.analyse().is_silent());
}

TEST(BadInput, DenormalsAreSilenceAndTheStatesFlushToZero) {
  Tracker t(48000.0f);
  test::RecordingSink sink;
  test::feed(t, test::sine(110.0, 48000.0, 9600, 0.5), sink);
  // The tone before this leaves the filter and envelope with something to decay from. The exact
  // comparisons with zero below would fail on even a denormal remainder.
  for (int i = 0; i < 144000; ++i) t.process(i % 3 == 0 ? kDenormal : -kDenormal, sink);
  expect_all_finite(t, sink);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(t.front_end().section(i).z1, 0.0f);
    EXPECT_EQ(t.front_end().section(i).z2, 0.0f);
  }
  EXPECT_EQ(t.envelope(), 0.0f);
  EXPECT_FALSE(t.gate_open());
}

TEST(BadInput, FullScaleSquareWaves) {
  for (const double hz : {20.0, 55.0, 110.0, 440.0, 1000.0, 5000.0}) {
    Tracker t(44100.0f);
    test::RecordingSink sink;
    const std::size_t period = static_cast<std::size_t>(44100.0 / hz);
    for (std::size_t i = 0; i < 44100; ++i) {
      sink.now = t.clock();
      // Each half-wave lasts period / 2 + 1 samples, and the + 1 keeps the divisor above zero.
      // Truncation shifts the pitch: at 440 Hz the period is 100, the half 51, and the wave really
      // repeats every 102 samples, about 432 Hz. Only finiteness and the presence of calls are
      // checked, not the note.
      t.process((i / (period / 2 + 1)) % 2 == 0 ? 1.0f : -1.0f, sink);
    }
    expect_all_finite(t, sink);
    if (hz >= 55.0 && hz <= 440.0) {
      ASSERT_FALSE(sink.calls.empty()) << hz;
    }
  }
}

TEST(BadInput, AfterResetAPoisonedTrackerWorksAgain) {
  Tracker t(48000.0f);
  test::RecordingSink sink;
  std::vector<float> junk(48000);
  for (std::size_t i = 0; i < junk.size(); ++i) {
    // The first match wins: sample 35 is NaN, 7 is 3e38, 11 is minus infinity, and 1 is plain full
    // scale.
    junk[i] = i % 5 == 0 ? kNaN : (i % 7 == 0 ? 3e38f : (i % 11 == 0 ? -kInf : 1.0f));
  }
  test::feed(t, junk, sink);
  expect_all_finite(t, sink);
  t.reset();
  // A fresh sink, so calls made during the junk don't count towards the single one expected.
  test::RecordingSink after;
  test::feed(t, test::sine(110.0, 48000.0, 24000, 0.5), after);
  ASSERT_EQ(after.calls.size(), 1u);
  EXPECT_TRUE(after.calls[0].is_retune());
  EXPECT_NEAR(after.calls[0].note, 45.0f, 0.1f);
}

TEST(BadInput, NonFiniteOptionsAreHarmless) {
  for (const float gate : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
    Tracker t(48000.0f);
    t.configure(gate, Source::Audio, Pitch{}, false);
    test::RecordingSink sink;
    test::feed(t, test::sine(110.0, 48000.0, 24000, 0.5), sink);
    expect_all_finite(t, sink);
  }
}

TEST(BadInput, OddRatesNeverCrash) {
  for (const float fs : {0.0f, -1.0f, kNaN, kInf, 1.0f, 7999.0f, 768001.0f, 1e9f}) {
    Tracker t(fs);
    test::RecordingSink sink;
    // The tone is generated for 48 kHz whatever fs is, so no pitch is expected here.
    test::feed(t, test::sine(110.0, 48000.0, 20000, 0.5), sink);
    expect_all_finite(t, sink);
    EXPECT_GT(t.latency(), 0u);
  }
}

}  // namespace
}  // namespace dsp
