/*
 * Holds the engine to what its public calls promise, sample by sample where the result is exact
 * and within a tolerance where filters or glides are involved. Most tests build an engine, apply
 * settings, feed noise or sines one frame at a time and compare the output with the delayed input,
 * a computed value or a second engine. Delay, filters and glides carry over from frame to frame,
 * so two engines can be compared bit for bit only if they got the same samples and equivalent
 * settings calls. The last test compares the offline renderer with that same frame-by-frame loop.
 */
#include "tessork/core/engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/dsp/pitch.h"
#include "common/dsp/testing/test_signals.h"
#include "framework/plugin/fpu_guard.h"
#include "tessork/core/tests/offline_render.h"

namespace tessork {
namespace {

Engine make_engine(float fs = 48000.0f, std::uint32_t channels = 2) {
  auto created = Engine::create(fs, channels);
  // An ASSERT would not compile here, as it returns void from the function. The message after <<
  // is evaluated only on failure, so error() is not called on a result that holds an engine.
  EXPECT_TRUE(created.has_value()) << created.error();
  return std::move(created).value();
}

using dsp::test::noise;

TEST(EngineCreate, RateIsCheckedBeforeChannels) {
  struct Row {
    float rate;
    std::uint32_t channels;
    const char* error;  // nullptr: success
  };
  // 8000 and 768000 Hz are still accepted, one hertz beyond either is not. NaN has its own row
  // because every ordered comparison with it is false, so a check for "too low or too high" would
  // let it pass. The last row is wrong in both values and must name the rate, which fixes the
  // order of the checks.
  const std::array<Row, 9> kRows = {{
      {7999.0f, 2, "unsupported sample rate"},
      {8000.0f, 2, nullptr},
      {768000.0f, 1, nullptr},
      {768001.0f, 1, "unsupported sample rate"},
      {std::numeric_limits<float>::quiet_NaN(), 2, "unsupported sample rate"},
      {std::numeric_limits<float>::infinity(), 2, "unsupported sample rate"},
      {48000.0f, 3, "unsupported channel count"},
      {48000.0f, 0, "unsupported channel count"},
      {4000.0f, 3, "unsupported sample rate"},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::to_string(row.rate) + " Hz, " + std::to_string(row.channels) + " channels");
    const auto created = Engine::create(row.rate, row.channels);
    if (row.error == nullptr) {
      EXPECT_TRUE(created.has_value());
    } else {
      ASSERT_FALSE(created.has_value());
      EXPECT_STREQ(created.error(), row.error);
    }
  }
}

TEST(Engine, LatencyAndChannels) {
  // The frame count follows the rate: 3224 / 48000 and 2961 / 44100 are both about 67.15 ms.
  EXPECT_EQ(make_engine(48000.0f, 2).latency(), 3224u);
  EXPECT_EQ(make_engine(44100.0f, 1).latency(), 2961u);
  EXPECT_EQ(make_engine(48000.0f, 1).channels(), 1u);
  EXPECT_EQ(make_engine(48000.0f, 2).channels(), 2u);
}

TEST(Engine, NewEngineSitsOnTheDefaultPitch) {
  const Telemetry t = make_engine().telemetry();
  EXPECT_EQ(t.band_pitch, 0.0f);
  // The expected edges equal 55 Hz · √(1·2), 55 · √(4·5) and 55 · √(16·17): each lies at the
  // geometric mean of two neighbouring harmonics of 55 Hz.
  EXPECT_NEAR(t.edges[0], 77.78f, 0.01f);
  EXPECT_NEAR(t.edges[1], 245.97f, 0.01f);
  EXPECT_NEAR(t.edges[2], 907.08f, 0.01f);
  EXPECT_EQ(t.latency, 3224u);
  EXPECT_EQ(t.sample_rate, 48000.0f);
  EXPECT_FALSE(t.note_present);
  for (const float level : t.levels) EXPECT_EQ(level, -120.0f);
}

TEST(Engine, BypassGivesTheInputDelayedByTheLatency) {
  // Whatever else is set: the bypassed output is the dry input, d frames late, exactly.
  Settings s;
  s.bypass = true;
  s.depth = 100.0f;
  s.output = 12.0f;
  // Gains, drive and output are far from neutral, so any path that leaks past the bypass breaks
  // the exact comparison below.
  s.gains = {24.0f, -24.0f, 6.0f, -6.0f};
  s.drive = 10.0f;
  for (const std::uint32_t channels : {1u, 2u}) {
    SCOPED_TRACE(channels);
    Engine engine = make_engine(48000.0f, channels);
    ASSERT_TRUE(engine.apply(s));
    const auto left = noise(1, 12000, 0.7), right = noise(2, 12000, 0.7);
    const std::uint32_t d = engine.latency();
    for (std::size_t i = 0; i < left.size(); ++i) {
      const Frame out = engine.process({left[i], right[i]});
      // The first d frames must be exact zeros because the delay starts empty; frame d then
      // returns sample 0.
      const float expected_left = i >= d ? left[i - d] : 0.0f;
      // In mono the right input still carries noise, yet the right output has to stay zero.
      const float expected_right = channels == 2 && i >= d ? right[i - d] : 0.0f;
      ASSERT_EQ(out.left, expected_left) << i;
      ASSERT_EQ(out.right, expected_right) << i;
    }
  }
}

TEST(Engine, DepthZeroIsTheAllPassSumTimesTheOutputGain) {
  Settings s;
  s.depth = 0.0f;
  s.output = -6.0f;
  s.gains = {24.0f, -24.0f, 12.0f, -12.0f};  // no effect at depth 0
  s.source = Source::Note;
  const double expected_db = -6.0;
  for (const double hz : {40.0, 110.0, 700.0, 3000.0, 12000.0}) {
    SCOPED_TRACE(hz);
    Engine engine = make_engine(48000.0f, 2);
    ASSERT_TRUE(engine.apply(s));
    const auto in = dsp::test::sine(hz, 48000.0, 48000, 0.5);
    std::vector<float> out;
    for (const float x : in) out.push_back(engine.process({x, x}).left);
    // Levels are compared, not samples, since an all-pass sum keeps the magnitude but turns the
    // phase. Skipping 24000 frames leaves out the latency and the filters' start; the half second
    // that remains holds whole periods of every tone (20 at 40 Hz), so the delay does not change
    // the RMS.
    const double gain = dsp::test::to_db(dsp::test::rms(std::span(out).subspan(24000)) /
                                         dsp::test::rms(std::span(in).subspan(24000)));
    EXPECT_NEAR(gain, expected_db, 0.01);
  }
}

TEST(Engine, MonoReturnsZeroOnTheRight) {
  Engine engine = make_engine(48000.0f, 1);
  for (const float x : noise(3, 5000, 0.7)) ASSERT_EQ(engine.process({x, 0.9f}).right, 0.0f);
}

// Bypass shows whether the mix snapped: a snapped mix of 1 gives exactly the dry input, while a
// mix still gliding toward 1 leaves a trace of the processed signal.
TEST(Engine, FirstSettingsAfterResetSnapLaterOnesGlide) {
  Engine engine = make_engine(48000.0f, 1);
  const auto in = noise(10, 8000, 0.7);
  const std::uint32_t d = engine.latency();
  Settings processed;
  processed.depth = 100.0f;
  Settings bypassed = processed;
  bypassed.bypass = true;

  // Takes the same settings and samples as the first engine, so the bypass applied later is all
  // that can set their outputs apart.
  Engine reference = make_engine(48000.0f, 1);
  ASSERT_TRUE(engine.apply(processed));
  ASSERT_TRUE(reference.apply(processed));
  for (std::size_t i = 0; i < in.size(); ++i) {
    engine.process({in[i], 0.0f});
    reference.process({in[i], 0.0f});
  }
  ASSERT_TRUE(engine.apply(bypassed));  // a later call: the mix glides from 0 toward 1
  // After one frame the mix is c(10 ms) ≈ 0.002: a trace of the dry signal, no jump to it.
  const float gliding = engine.process({0.0f, 0.0f}).left;
  const float staying = reference.process({0.0f, 0.0f}).left;
  EXPECT_NE(gliding, staying);
  EXPECT_NEAR(gliding, staying, 0.005f);

  engine.reset();
  // No frame runs between these two calls. The second reset has to drop the glide they start, or
  // the exact comparison below would find a trace of the processed signal.
  ASSERT_TRUE(engine.apply(processed));
  ASSERT_TRUE(engine.apply(bypassed));  // not the first after the reset either: glides
  engine.reset();
  ASSERT_TRUE(engine.apply(bypassed));  // the first after a reset: snaps to 1 at once
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Frame out = engine.process({in[i], 0.0f});
    // The zeros before frame d also show that the reset emptied the delay, which still held noise
    // from the first loop.
    ASSERT_EQ(out.left, i >= d ? in[i - d] : 0.0f) << i;
  }
}

TEST(Engine, SmoothedParametersGlideWithTenMilliseconds) {
  Engine engine = make_engine(48000.0f, 1);
  Settings s;
  s.depth = 0.0f;
  s.output = 0.0f;
  ASSERT_TRUE(engine.apply(s));
  // A constant input, run well past the latency, leaves a constant output, so the gain is the only
  // thing that moves afterwards.
  for (int i = 0; i < 20000; ++i) engine.process({0.25f, 0.0f});
  const float before = engine.process({0.25f, 0.0f}).left;
  s.output = 20.0f;  // ×10
  ASSERT_TRUE(engine.apply(s));
  // After exactly 10 ms the gain has gone 1 − e⁻¹ of the way from 1 to 10.
  float out = 0.0f;
  for (int i = 0; i < 480; ++i) out = engine.process({0.25f, 0.0f}).left;
  // 1 + 9 · 0.632 ≈ 6.69 times the old output. The glide is linear in gain: one in decibels would
  // stand at only 10^0.632 ≈ 4.3 after the same time.
  const float expected = before * (1.0f + 9.0f * (1.0f - std::exp(-1.0f)));
  EXPECT_NEAR(out, expected, 0.01f * expected);
}

TEST(Engine, RejectedSettingsChangeNothing) {
  Engine a = make_engine(), b = make_engine();
  Settings s;
  s.depth = 80.0f;
  ASSERT_TRUE(a.apply(s));
  ASSERT_TRUE(b.apply(s));
  Settings bad = s;
  bad.drive = std::numeric_limits<float>::quiet_NaN();
  // A valid change next to the NaN: if apply stored fields before it had checked them all, depth 0
  // would show in b's output.
  bad.depth = 0.0f;
  const dsp::Status status = b.apply(bad);
  ASSERT_FALSE(status);
  EXPECT_STREQ(status.message(), "non-finite setting");
  const auto left = noise(4, 20000, 0.7), right = noise(5, 20000, 0.7);
  for (std::size_t i = 0; i < left.size(); ++i) {
    const Frame x = a.process({left[i], right[i]});
    const Frame y = b.process({left[i], right[i]});
    ASSERT_EQ(x.left, y.left) << i;
    ASSERT_EQ(x.right, y.right) << i;
  }
}

TEST(Engine, TwoEnginesAndAnyBlockingGiveIdenticalOutput) {
  const auto left = noise(6, 30000, 0.7), right = noise(7, 30000, 0.7);
  Settings s;
  s.depth = 100.0f;
  // Gets its settings once, while the engines below get them at every block start, so applying
  // equal settings again must not disturb a single bit of the state.
  auto reference = make_engine();
  ASSERT_TRUE(reference.apply(s));
  std::vector<Frame> expected;
  for (std::size_t i = 0; i < left.size(); ++i)
    expected.push_back(reference.process({left[i], right[i]}));

  // The settings are applied again at every block start, as the plug-in does.
  for (const std::size_t block : {1u, 7u, 64u, 4096u}) {
    SCOPED_TRACE(block);
    auto engine = make_engine();
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (i % block == 0) {
        ASSERT_TRUE(engine.apply(s));
      }
      const Frame out = engine.process({left[i], right[i]});
      ASSERT_EQ(out.left, expected[i].left) << i;
      ASSERT_EQ(out.right, expected[i].right) << i;
    }
  }
}

TEST(Engine, HostileInputNeverLeavesAStateNonFinite) {
  const fw::FpuGuard guard;
  Engine engine = make_engine(48000.0f, 2);
  Settings s;
  s.depth = 100.0f;
  ASSERT_TRUE(engine.apply(s));
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float denormal = std::numeric_limits<float>::denorm_min();
  // 3.4e38 is just under the largest float, so doubling it overflows.
  const std::array<float, 7> burst = {nan, inf, -inf, 1e30f, -1e30f, denormal, 3.4e38f};

  const auto tone = dsp::test::sine(110.0, 48000.0, 96000, 0.3);
  // Half a second of tone first, so the burst hits levels and a pitch that are already in use.
  for (std::size_t i = 0; i < 24000; ++i) engine.process({tone[i], tone[i]});
  for (std::size_t i = 0; i < 4800; ++i) {
    const float x = burst[i % burst.size()];
    // The offset of 3 in a list of 7 gives the two channels different bad values in every frame,
    // such as NaN against 1e30.
    const Frame out = engine.process({x, burst[(i + 3) % burst.size()]});
    ASSERT_TRUE(std::isfinite(out.left) && std::isfinite(out.right)) << i;
  }
  // After the burst has left the delay and one level window more, everything works again.
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const Frame out = engine.process({tone[i], tone[i]});
    ASSERT_TRUE(std::isfinite(out.left) && std::isfinite(out.right)) << i;
  }
  const Telemetry t = engine.telemetry();
  for (const float level : t.levels) EXPECT_TRUE(std::isfinite(level));
  // Finite output alone could be silence; 110 Hz is MIDI note 45, so this shows that pitch
  // tracking recovered too.
  EXPECT_NEAR(dsp::hz_to_note(t.band_pitch), 45.0f, 0.1f);
  EXPECT_TRUE(t.note_present);
  EXPECT_GT(t.levels[0], -30.0f);
}

TEST(OfflineRender, MatchesFrameByFrameAndReportsErrors) {
  const auto left = noise(8, 8000, 0.7), right = noise(9, 8000, 0.7);
  OfflineRequest request;
  request.left = left;
  request.right = right;
  request.telemetry = true;
  const auto result = render_offline(request);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result.value().latency, 3224u);
  // 8000 / 1600 = 5: the snapshot that falls exactly on the end counts.
  EXPECT_EQ(result.value().telemetry.size(), 5u);  // every 1600 frames
  Engine engine = make_engine();
  ASSERT_TRUE(engine.apply(Settings{}));
  for (std::size_t i = 0; i < left.size(); ++i) {
    const Frame out = engine.process({left[i], right[i]});
    ASSERT_EQ(out.left, result.value().left[i]);
    ASSERT_EQ(out.right, result.value().right[i]);
  }

  // Each bad request is the good one with one field spoiled, so the error can have only that
  // cause.
  OfflineRequest bad_rate = request;
  bad_rate.sample_rate = 4000.0f;
  EXPECT_STREQ(render_offline(bad_rate).error(), "unsupported sample rate");
  OfflineRequest bad_settings = request;
  bad_settings.settings.pitch.note = 80;
  EXPECT_STREQ(render_offline(bad_settings).error(), "Note out of range");
  OfflineRequest ragged = request;
  ragged.right = std::span(right).first(10);
  EXPECT_STREQ(render_offline(ragged).error(), "channel lengths differ");
}

}  // namespace
}  // namespace tessork
