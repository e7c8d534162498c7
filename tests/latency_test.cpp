// The latency Tessork reports is the delay its audio really has: with Bypass on and settled, an
// impulse comes out exactly the reported number of samples later, untouched, and nothing else
// comes out. The values are the detector window in samples: 537 at 8 kHz, 2961 at 44.1 kHz,
// 3224 at 48 kHz, 6448 at 96 kHz.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

TEST(Latency, ReportedAtActivationAndEqualToTheMeasuredDelay) {
  struct Row {
    double rate;
    std::uint32_t config;
    std::uint32_t latency;
  };
  const std::array<Row, 5> rows = {
      {{8000, 0, 537}, {44100, 0, 2961}, {48000, 0, 3224}, {48000, 1, 3224}, {96000, 0, 6448}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.rate << " Hz, " << (row.config == 0 ? "stereo" : "mono"));
    Session s;
    ASSERT_TRUE(s.start(row.rate, 1024, row.config));
    EXPECT_EQ(s.host.latency_changes, 1) << "announced inside activate";
    const std::uint32_t reported = s.plugin.ext().latency->get(s.plugin.plugin());
    EXPECT_EQ(reported, row.latency);

    // Bypass glides with a 10 ms time constant; 200 ms is far past settling.
    const auto settle = static_cast<std::uint32_t>(row.rate * 0.2);
    const std::size_t frames = settle + 2 * std::size_t{row.latency};
    const std::uint32_t channels = row.config == 0 ? 2 : 1;
    Signal input(channels, std::vector<float>(frames, 0.0f));
    for (auto& channel : input) channel[settle] = 1.0f;
    Script bypass;
    bypass.param(0, "bypass", 1.0);
    const Rendered out = render(s.plugin, input, bypass, {1024});
    ASSERT_EQ(out.errors, std::vector<std::string>{});
    for (std::uint32_t c = 0; c < channels; ++c) {
      SCOPED_TRACE(testing::Message() << "channel " << c);
      const auto& y = out.out[c];
      const auto peak = std::max_element(y.begin() + settle, y.end(), [](float a, float b) {
        return std::fabs(a) < std::fabs(b);
      });
      EXPECT_EQ(static_cast<std::uint32_t>(peak - (y.begin() + settle)), reported)
          << "measured delay";
      EXPECT_EQ(*peak, 1.0f);
      const auto others =
          std::count_if(y.begin() + settle, y.end(), [](float x) { return x != 0.0f; });
      EXPECT_EQ(others, 1) << "only the delayed impulse comes out";
    }
    EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tessork_test
