// A note after silence, against the engine as it was before a band coming out of silence took its
// measured level at once (reference/recorded_onsets.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <span>

#include "tessork/core/tests/onset_renders.h"
#include "tessork/core/tests/reference/recorded_onsets.h"

namespace tessork {
namespace {

using test::kOnsetCases;
using test::kSummaryWindowFrames;
using test::kSummaryWindows;

double rms(std::span<const float> x) {
  double sum = 0.0;
  for (const float v : x) sum += double{v} * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

// The burst is the only difference: it has gone to float rounding 0.5 s after the onset, and
// from 2 s on, once the old climb from −120 dB has settled, every sample has the same bits.
TEST(EngineOnset, ConvergesToThePreviousBuildAndEqualsItFromTwoSeconds) {
  constexpr std::size_t kRoundingFrom = 5;  // windows of 100 ms
  constexpr std::size_t kIdenticalFrom = 20;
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
    std::printf("%-24s", c.name);
    for (std::size_t w = 0; w < kSummaryWindows; ++w) {
      const auto window =
          std::span(r.left).subspan(r.onset + w * kSummaryWindowFrames, kSummaryWindowFrames);
      // The projections' difference estimates the root-sum-square of the samples' difference.
      const double difference = std::fabs(now[w].projection - recorded.summary[w].projection) /
                                std::sqrt(static_cast<double>(kSummaryWindowFrames));
      const double size = rms(window);
      if (w < kIdenticalFrom) {
        if (now[w].hash == recorded.summary[w].hash) {
          std::printf("    =");
        } else {
          std::printf(" %4.0f", 20.0 * std::log10(difference / size + 1e-30));
        }
      }
      if (w >= kRoundingFrom) {
        EXPECT_LE(difference, 1e-5 * size) << "window " << w;
      }
    }
    std::printf("  identical from %.1f s\n", 0.1 * static_cast<double>(identical_from));
    EXPECT_LE(identical_from, kIdenticalFrom);
  }
}

}  // namespace
}  // namespace tessork
