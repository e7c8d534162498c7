/*
 * Feeds tones, a level step and silence to the level meter and checks peak, RMS and the short-term
 * curve against values worked out by hand. Samples go in interleaved with a count of frames, not
 * samples, and the curve gains one value per 10 ms hop, averaged over up to 40 hops.
 */
#include "level_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace render {
namespace {

// Every channel gets the same sample, so the expected levels do not depend on the channel count.
std::vector<float> sine(double amplitude, double hz, int rate, double seconds, int channels) {
  std::vector<float> out;
  for (int f = 0; f < static_cast<int>(seconds * rate); ++f) {
    for (int c = 0; c < channels; ++c) {
      out.push_back(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * f / rate)));
    }
  }
  return out;
}

TEST(LevelMeter, ASineHasItsPeakAndAnRmsOfPeakOverRootTwo) {
  for (const int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    LevelMeter meter(static_cast<uint32_t>(channels), 48000);
    const std::vector<float> tone = sine(0.5, 1000, 48000, 1.0, channels);
    meter.add(tone.data(), tone.size() / channels);
    EXPECT_NEAR(meter.peak(), 0.5, 1e-6);
    EXPECT_NEAR(amplitude_db(meter.rms()), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.01);
    // 100 hops of 10 ms; every full window reads the same level.
    ASSERT_EQ(meter.short_term_db().size(), 100u);
    EXPECT_NEAR(meter.short_term_db().back(), amplitude_db(meter.rms()), 0.01);
  }
}

TEST(LevelMeter, ShortTermLevelFollowsAStepWithinOneWindow) {
  LevelMeter meter(1, 1000);  // 10 frames a hop, 40 hops a window
  const std::vector<float> loud(1000, 0.5f), quiet(1000, 0.05f);
  meter.add(loud.data(), loud.size());
  meter.add(quiet.data(), quiet.size());
  const std::vector<double>& db = meter.short_term_db();
  ASSERT_EQ(db.size(), 200u);
  EXPECT_NEAR(db[0], amplitude_db(0.5), 1e-9);  // the first hop is averaged over itself only
  EXPECT_NEAR(db[99], amplitude_db(0.5), 1e-9);
  // This window covers hops 81 to 120, 19 loud and 21 quiet, and reads about -9.2 dB against -26
  // dB for the quiet part. Hop 139 is the first whose window, 100 to 139, is all quiet.
  EXPECT_GT(db[120], amplitude_db(0.05) + 1);  // still mixing in the loud part
  EXPECT_NEAR(db[139], amplitude_db(0.05), 1e-6);
}

TEST(LevelMeter, SilenceReadsMinusInfinity) {
  LevelMeter meter(2, 48000);
  const std::vector<float> zeros(2 * 4800, 0.0f);
  meter.add(zeros.data(), 4800);
  EXPECT_EQ(amplitude_db(meter.peak()), -INFINITY);
  EXPECT_EQ(meter.short_term_db().front(), -INFINITY);
}

}  // namespace
}  // namespace render
