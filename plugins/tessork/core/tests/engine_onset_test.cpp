// A note after silence: it starts at its own level, with no lift burst, and otherwise nothing
// moves against the engine as it was before a band coming out of silence took its measured level
// at once (reference/recorded_onsets.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "framework/plugin/fpu_guard.h"
#include "tessork/core/engine.h"
#include "tessork/core/tests/onset_renders.h"
#include "tessork/core/tests/reference/recorded_onsets.h"

namespace tessork {
namespace {

using test::kOnsetCases;
using test::kSummaryWindowFrames;
using test::kSummaryWindows;

constexpr std::size_t kOnsetFrames = 4800;     // 100 ms
constexpr std::size_t kSettledFrom = 24000;    // 0.5 s
constexpr std::size_t kSnapshotFrames = 1600;  // sample rate ÷ 30
// How far a band's level may be from where it settles one period after the onset: band 2 at
// 55 Hz rises longest, over a few periods of its band-pass, and follows the last of it with its
// 15 ms attack (3.1 dB short).
constexpr float kLevelGapDb = 4.0f;

double peak_db(std::span<const float> x) {
  float peak = 0.0f;
  for (const float v : x) peak = std::max(peak, std::fabs(v));
  return 20.0 * std::log10(double{peak} + 1e-30);
}

double rms(std::span<const float> x) {
  double sum = 0.0;
  for (const float v : x) sum += double{v} * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

// How far the first 100 ms from `onset` peak above everything from 0.5 s after it.
double onset_rise_db(std::span<const float> out, std::size_t onset) {
  return peak_db(out.subspan(onset, kOnsetFrames)) - peak_db(out.subspan(onset + kSettledFrom));
}

// The snapshot (one every 1600 frames, as in the plug-in) first taken one period of the note or
// more after `onset` against the last one, band by band: how far each level is from where it
// settles.
std::array<float, 4> level_gaps(const std::vector<Telemetry>& snapshots, std::size_t onset,
                                double hz) {
  const auto period = static_cast<std::size_t>(std::ceil(test::kOnsetSampleRate / hz));
  const std::size_t first = (onset + period + kSnapshotFrames - 1) / kSnapshotFrames - 1;
  std::array<float, 4> gaps{};
  for (std::size_t b = 0; b < 4; ++b)
    gaps[b] = snapshots.at(first).levels[b] - snapshots.back().levels[b];
  return gaps;
}

TEST(EngineOnset, NoteAfterSilenceStartsAtItsOwnLevel) {
  // Before, the levels climbed from −120 dB through the whole lift zone: +11 to +16 dB at depth
  // 50, +18 to +25 dB at depth 100.
  std::printf("%-24s %s\n", "case", "onset rise: mono, stereo left and right (dB)");
  for (const test::OnsetCase& c : kOnsetCases) {
    SCOPED_TRACE(c.name);
    const test::OnsetRender mono = test::render_onset(c, 1);
    const test::OnsetRender stereo = test::render_onset(c, 2);
    const std::array<double, 3> rises = {onset_rise_db(mono.left, mono.onset),
                                         onset_rise_db(stereo.left, stereo.onset),
                                         onset_rise_db(stereo.right, stereo.onset)};
    std::printf("%-24s %+5.1f %+5.1f %+5.1f\n", c.name, rises[0], rises[1], rises[2]);
    for (const double rise : rises) EXPECT_LE(rise, c.max_rise_db);
  }
}

// One window after the onset, the levels the editor shows are the note's: the band took its
// measured level while it rose. Before, band 1 was still 37 to 41 dB short.
TEST(EngineOnset, TelemetryShowsTheLevelsJumpToTheNote) {
  for (const test::OnsetCase& c : kOnsetCases) {
    SCOPED_TRACE(c.name);
    const test::OnsetRender r = test::render_onset(c, 1, true);
    const std::array<float, 4> gaps = level_gaps(r.telemetry, r.onset, c.hz);
    for (std::size_t b = 0; b < 4; ++b)
      EXPECT_LE(std::fabs(gaps[b]), kLevelGapDb) << "band " << b + 1;
  }
}

// Reset one second into the note: the delay is empty, so the note arrives again one latency
// later, and behaves as after silence.
TEST(EngineOnset, ResetMidNoteBehavesAsAfterSilence) {
  const fw::FpuGuard guard;
  for (const test::OnsetCase& c : kOnsetCases) {
    SCOPED_TRACE(c.name);
    Engine engine = std::move(Engine::create(48000.0f, 1)).value();
    const Settings settings = test::onset_settings(c);
    ASSERT_TRUE(engine.apply(settings));
    const std::vector<float> in = test::onset_input(c);
    const std::size_t reset_at = test::kSilenceFrames + 48000;
    std::vector<float> out(in.size());
    std::vector<Telemetry> snapshots;
    for (std::size_t at = 0; at < in.size(); at += kSnapshotFrames) {
      if (at == reset_at) {
        engine.reset();
        for (const float level : engine.telemetry().levels) EXPECT_EQ(level, -120.0f);
        ASSERT_TRUE(engine.apply(settings));  // the first after a reset, as the plug-in does
      }
      const std::size_t n = std::min(kSnapshotFrames, in.size() - at);
      engine.process(in.data() + at, nullptr, out.data() + at, nullptr, n);
      snapshots.push_back(engine.telemetry());
    }
    const std::size_t arrival = reset_at + engine.latency();
    EXPECT_LE(onset_rise_db(out, arrival), c.max_rise_db);
    const std::array<float, 4> gaps = level_gaps(snapshots, arrival, c.hz);
    for (std::size_t b = 0; b < 4; ++b)
      EXPECT_LE(std::fabs(gaps[b]), kLevelGapDb) << "band " << b + 1;
  }
}

// The burst is the only difference. It falls to float rounding, and the renders become the same
// bit for bit once both smoothed levels rest on the same bits: from 1.5 to 2.6 s after the onset.
// A one-pole moves its level by (L − P) · c, which rounds to nothing once it is below half a unit
// of P; so two smoothers that came to a steady level from different sides can rest a few units
// apart for good. With the 220 Hz saw from the Audio source, band 1 rests 12 units (1e-5 dB) away
// from where the old climb left it, and some samples keep a difference in their last bit.
TEST(EngineOnset, ConvergesToThePreviousBuild) {
  constexpr std::size_t kSettlingFrom = 10;  // windows of 100 ms
  constexpr std::size_t kRoundingFrom = 20;
  constexpr double kSettlingDb = -75.0;
  constexpr double kRoundingDb = -120.0;  // a few units in the last place
  std::printf(
      "root-sum-square difference per 100 ms after the onset, dB re the window "
      "(= bit-identical)\n");
  for (std::size_t i = 0; i < kOnsetCases.size(); ++i) {
    const test::OnsetCase& c = kOnsetCases[i];
    const reference::RecordedOnset& recorded = reference::kRecordedOnsets[i];
    SCOPED_TRACE(c.name);
    ASSERT_STREQ(recorded.name, c.name);
    const test::OnsetRender r = test::render_onset(c);
    const test::RenderSummary now = test::summarize(r.left, r.onset);
    std::size_t identical_from = kSummaryWindows;
    while (identical_from > 0 &&
           now[identical_from - 1].hash == recorded.summary[identical_from - 1].hash)
      --identical_from;
    std::printf("%-23s", c.name);
    for (std::size_t w = 0; w < kSummaryWindows; ++w) {
      const auto window =
          std::span(r.left).subspan(r.onset + w * kSummaryWindowFrames, kSummaryWindowFrames);
      // The projections' difference estimates the root-sum-square of the samples' difference.
      const double difference = std::fabs(now[w].projection - recorded.summary[w].projection) /
                                std::sqrt(static_cast<double>(kSummaryWindowFrames));
      const double db = 20.0 * std::log10(difference / rms(window) + 1e-30);
      if (now[w].hash == recorded.summary[w].hash) {
        std::printf("    =");
      } else {
        std::printf(" %4.0f", db);
      }
      if (w == 0) {
        EXPECT_GT(db, 0.0) << "the burst, louder than the note itself, is gone";
      } else if (w >= kRoundingFrom) {
        EXPECT_LE(db, kRoundingDb) << "window " << w;
      } else if (w >= kSettlingFrom) {
        EXPECT_LE(db, kSettlingDb) << "window " << w;
      }
    }
    std::printf("  identical from %.1f s\n", 0.1 * static_cast<double>(identical_from));
    if (!c.rounding_apart) {
      EXPECT_LT(identical_from, kSummaryWindows);
    }
  }
}

}  // namespace
}  // namespace tessork
