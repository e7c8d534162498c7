// The front end's sizes at every rate, the pre-filter, decimation and hop timing, and the hop
// counts of the tracker.
#include "common/dsp/front_end.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/dsp/note_follower.h"
#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tracker.h"

namespace dsp {
namespace {

// Pins the numbers that the front end and tracker derive from a sample rate, then drives the
// filter, decimator and ring sample by sample to show they keep them. The size tests compare
// FrontEndSizes with fixed rows and with rules recomputed in double; the later tests reuse those
// figures (403 window samples, 30 per hop at 48 kHz) as expected timings. Changing a sizing rule
// therefore breaks several tests at once, and the literals have to be derived anew together.
TEST(FrontEndSizes, SizesAtCommonRates) {
  struct Row {
    float fs;
    std::uint64_t d;
    float r;
    std::uint64_t t, n, h, latency, shortest;
  };
  // Worked for 44.1 kHz: 44100 / 6000 = 7.35 rounds to 7, giving 6300 Hz; 6300 / 30 = 210 lags;
  // the window is 2 × 210 + 3 = 423; 5 ms is 31.5 samples, cut to 31; latency is 423 × 7 = 2961
  // input samples; 6300 / 500 = 12.6 is cut to 12. The 8 kHz row shows that the longest lag rounds
  // up instead: 266.67 becomes 267.
  const Row rows[] = {
      {48000.0f, 8, 6000.0f, 200, 403, 30, 3224, 12},
      {44100.0f, 7, 6300.0f, 210, 423, 31, 2961, 12},
      {96000.0f, 16, 6000.0f, 200, 403, 30, 6448, 12},
      {8000.0f, 1, 8000.0f, 267, 537, 40, 537, 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fs);
    const auto s = FrontEndSizes::compute(row.fs, kDefaultTrackerConfig);
    EXPECT_EQ(s.decimation, row.d);
    EXPECT_EQ(s.decimated_rate, row.r);
    EXPECT_EQ(s.longest_lag, row.t);
    EXPECT_EQ(s.window, row.n);
    EXPECT_EQ(s.hop, row.h);
    EXPECT_EQ(s.latency, row.latency);
    EXPECT_EQ(s.shortest_lag, row.shortest);
    EXPECT_EQ(Tracker(row.fs).latency(), row.latency);
  }
}

TEST(FrontEndSizes, HoldAtEveryRateFrom8kTo768k) {
  std::vector<float> rates;
  // Multiples of 250 in this range are exact in float, so the running sum gathers no error and
  // 768000 itself is included.
  for (float fs = 8000.0f; fs <= 768000.0f; fs += 250.0f) rates.push_back(fs);
  // Besides common rates, these straddle the rounding tie at 9000 / 6000 = 1.5: 8999.5 still
  // decimates by 1, while 9000 decimates by 2 and drops to 4500 Hz.
  for (const float fs : {11025.0f, 22050.0f, 88200.0f, 176400.0f, 352800.0f, 705600.0f, 8999.0f,
                         9000.0f, 8999.5f, 767999.9f}) {
    rates.push_back(fs);
  }
  for (const float fs : rates) {
    SCOPED_TRACE(fs);
    const auto s = FrontEndSizes::compute(fs, kDefaultTrackerConfig);
    // The rules, recomputed in double where the rounding is not in doubt.
    const double d_exact = static_cast<double>(fs) / 6000.0;
    EXPECT_EQ(s.decimation, static_cast<std::uint64_t>(std::max(1.0, std::round(d_exact))));
    const double r = static_cast<double>(s.decimated_rate);
    EXPECT_NEAR(r, static_cast<double>(fs) / static_cast<double>(s.decimation), r * 1e-6);
    ASSERT_GE(r, 4000.0);  // r stays near 6 kHz: 4500 … 9000 (8 kHz and 9 kHz are the extremes)
    ASSERT_LE(r, 9000.0);
    // Together the two bounds say "rounded up" without repeating the float division, whose last
    // bit could tip a ceiling computed here in double.
    EXPECT_GE(static_cast<double>(s.longest_lag), r / 30.0);
    EXPECT_LT(static_cast<double>(s.longest_lag), r / 30.0 + 1.0);
    EXPECT_EQ(s.window, 2 * s.longest_lag + 3);
    // 4500 / 30 and 9000 / 30, the lags at the extremes of the decimated rate.
    EXPECT_GE(s.longest_lag, 150u);
    EXPECT_LE(s.longest_lag, 300u);
    // The hop is rounded down, so it never exceeds 5 ms; the small slack absorbs float rounding in
    // the product.
    EXPECT_LE(static_cast<double>(s.hop), 5.0 * r * 0.001 + 1e-3);
    EXPECT_GT(static_cast<double>(s.hop), 5.0 * r * 0.001 - 1.0);
    EXPECT_EQ(s.latency, s.window * s.decimation);
    EXPECT_GE(s.shortest_lag, 2u);
    EXPECT_NEAR(static_cast<double>(s.shortest_lag), std::floor(r / 500.0), 1.0);
    // About 67 ms everywhere (2 / 30 s plus three decimated samples).
    const double latency_ms = static_cast<double>(s.latency) / fs * 1000.0;
    EXPECT_GT(latency_ms, 66.6);
    EXPECT_LT(latency_ms, 67.8);  // ≤ 1/15 s + 5 / r
    // The hop is about 5 ms and the hop counts keep their times to half a hop.
    const double hop_ms = static_cast<double>(s.hop) / r * 1000.0;
    // Rounding down costs less than one decimated sample, which weighs most at low rates: at 9000
    // Hz, 22.5 becomes 22, or 4.89 ms.
    EXPECT_GT(hop_ms, 4.8);
    EXPECT_LE(hop_ms, 5.0 + 1e-6);
    const auto hops = HopCounts::compute(s.hop, s.decimated_rate);
    EXPECT_NEAR(hops.switch_hops * hop_ms, 40.0, hop_ms / 2 + 1e-3);
    EXPECT_NEAR(hops.octave_down_hops * hop_ms, 80.0, hop_ms / 2 + 1e-3);
    EXPECT_NEAR(hops.octave_up_hops * hop_ms, 200.0, hop_ms / 2 + 1e-3);
    EXPECT_NEAR(hops.end_hops * hop_ms, 20.0, hop_ms / 2 + 1e-3);
  }
}

// Counts round to the nearest hop, and the hop lasts 31 / 6300 s = 4.92 ms at 44.1 kHz, so 200 ms
// is 40.6 hops and becomes 41 where 48 kHz gives exactly 40.
TEST(HopCounts, At48kAnd44k1) {
  const auto at48 = Tracker(48000.0f).follower().hop_counts();
  EXPECT_EQ(at48.switch_hops, 8u);
  EXPECT_EQ(at48.octave_down_hops, 16u);
  EXPECT_EQ(at48.octave_up_hops, 40u);
  EXPECT_EQ(at48.end_hops, 4u);
  const auto at44 = Tracker(44100.0f).follower().hop_counts();
  EXPECT_EQ(at44.switch_hops, 8u);
  EXPECT_EQ(at44.octave_down_hops, 16u);
  EXPECT_EQ(at44.octave_up_hops, 41u);
  EXPECT_EQ(at44.end_hops, 4u);
}

TEST(TrackerConstruction, ValuesFixedAtConstruction) {
  const Tracker t(48000.0f);
  // A per-sample decay factor with a 30 ms time constant, hence the full input rate and not the
  // decimated one.
  EXPECT_FLOAT_EQ(t.release(), static_cast<float>(std::exp(-1.0 / (0.030 * 48000.0))));
  EXPECT_EQ(t.window().size(), 403u);
  EXPECT_EQ(t.front_end().ring().size(), 403u);
  EXPECT_EQ(t.detector().differences().size(), 204u);  // T + 4
  EXPECT_FLOAT_EQ(t.detector().threshold(), 0.15f);
  EXPECT_EQ(t.options().gate_db, -42.0f);
  EXPECT_EQ(t.options().note, 29);
  EXPECT_EQ(t.options().scale, Scale::Off);
  EXPECT_EQ(t.source(), Source::Audio);
  EXPECT_FALSE(t.options().glide);
  EXPECT_FALSE(t.options().bends);
  EXPECT_FALSE(t.note_active());
  EXPECT_FALSE(t.confident());
  EXPECT_FALSE(t.gate_open());
  EXPECT_EQ(t.clock(), 0u);
  EXPECT_EQ(t.queue().size(), 0u);
}

TEST(TrackerConstruction, RatesOutsideTheRangeAreClamped) {
  EXPECT_EQ(Tracker(0.0f).latency(), Tracker(8000.0f).latency());
  // 537 is the latency at 8 kHz, the lower limit, where negative and NaN rates land as well.
  EXPECT_EQ(Tracker(-48000.0f).latency(), 537u);
  EXPECT_EQ(Tracker(std::nanf("")).latency(), 537u);
  EXPECT_EQ(Tracker(1e12f).latency(), Tracker(768000.0f).latency());
  EXPECT_EQ(Tracker(std::numeric_limits<float>::infinity()).sample_rate(), 768000.0f);
  // Unusable settings must not reach the sizes: the latency equals that of the default
  // configuration at 48 kHz.
  TrackerConfig bad{0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()};
  EXPECT_EQ(Tracker(48000.0f, bad).latency(), 3224u);
}

TEST(Prefilter, CookbookCoefficientsAndFourthOrderResponse) {
  const Biquad q = Biquad::lowpass(48000.0f, 1000.0f);
  const double w = 2.0 * std::numbers::pi * 1000.0 / 48000.0;
  // The cookbook's alpha is sin(w) / (2Q); with Q = 1/√2 this becomes sin(w) / √2.
  const double alpha = std::sin(w) / std::sqrt(2.0);
  const double a0 = 1.0 + alpha;
  EXPECT_NEAR(q.b0, (1.0 - std::cos(w)) / 2.0 / a0, 1e-7);
  EXPECT_NEAR(q.b1, (1.0 - std::cos(w)) / a0, 1e-7);
  EXPECT_EQ(q.b2, q.b0);
  EXPECT_NEAR(q.a1, -2.0 * std::cos(w) / a0, 1e-6);
  EXPECT_NEAR(q.a2, (1.0 - alpha) / a0, 1e-6);

  for (const float fs : {44100.0f, 48000.0f, 96000.0f}) {
    const auto gain = [fs](double hz) {
      // A new front end for each frequency, so no filter state carries over from the previous
      // tone.
      FrontEnd fe(fs, kDefaultTrackerConfig);
      return test::tone_gain_db([&fe](float x) { return fe.filter(x); }, hz, fs);
    };
    EXPECT_NEAR(gain(100.0), 0.0, 0.05) << fs;
    EXPECT_NEAR(gain(1000.0), -6.02, 0.1) << fs;  // two Butterworth sections: −3 dB each
    // 4 kHz is two octaves above the corner, so 2 × 24 dB. The bilinear transform steepens the
    // slope a little, to about −49 dB at 44.1 kHz, which the wider tolerance allows for.
    EXPECT_NEAR(gain(4000.0), -48.0, 1.5) << fs;  // 24 dB per octave
  }
  // The corner is limited to 0.49 of the rate.
  const Biquad high = Biquad::lowpass(1000.0f, 1000.0f);
  const Biquad limit = Biquad::lowpass(1000.0f, 490.0f);
  EXPECT_EQ(high.b0, limit.b0);
  EXPECT_EQ(high.a1, limit.a1);
}

TEST(FrontEnd, DecimationRingAndHops) {
  FrontEnd fe(48000.0f, kDefaultTrackerConfig);  // D 8, N 403, H 30
  std::vector<std::size_t> hops;
  for (std::size_t i = 0; i < 20000; ++i) {
    // Feed the index itself as y (push takes the filtered sample as given).
    if (fe.push(static_cast<float>(i))) hops.push_back(i);
    if (i == 7) {
      EXPECT_EQ(fe.ring()[0], 7.0f) << "the first decimated sample is the D-th input";
      EXPECT_EQ(fe.write_position(), 1u);
    }
  }
  ASSERT_FALSE(hops.empty());
  EXPECT_EQ(hops[0], 239u);  // H × D − 1: the 240th input ends the first hop
  for (std::size_t k = 1; k < hops.size(); ++k) EXPECT_EQ(hops[k] - hops[k - 1], 240u);
  // The window is the ring oldest first: consecutive decimated samples.
  std::vector<float> window(403);
  // 20000 inputs make 2500 decimated samples, so the 403-sample ring has wrapped six times and its
  // oldest sample lies in the middle (2500 − 6 × 403 = 82). Equal steps of 8 hold only if the copy
  // starts there and wraps round.
  fe.copy_window(window);
  for (std::size_t j = 1; j < window.size(); ++j) EXPECT_EQ(window[j] - window[j - 1], 8.0f);
  // 20000 is a multiple of 8, so the very last input is also the newest decimated sample.
  EXPECT_EQ(window.back(), 19999.0f);
  // Reset zeroes the ring and the phases but keeps the write position.
  const auto position = fe.write_position();
  fe.reset();
  EXPECT_EQ(fe.write_position(), position);
  EXPECT_EQ(fe.decimation_phase(), 0u);
  EXPECT_EQ(fe.hop_phase(), 0u);
  for (const float v : fe.ring()) EXPECT_EQ(v, 0.0f);
}

TEST(FrontEnd, HopAt44k1Is31DecimatedSamples) {
  FrontEnd fe(44100.0f, kDefaultTrackerConfig);
  std::size_t first = 0, second = 0;
  for (std::size_t i = 0; i < 1000 && second == 0; ++i) {
    // Stores the number of inputs consumed, not the index, which leaves 0 free to mean "no hop
    // yet"; the loop ends once the second hop is recorded.
    if (fe.push(0.0f)) (first == 0 ? first : second) = i + 1;
  }
  EXPECT_EQ(first, 217u);  // 31 × 7
  EXPECT_EQ(second, 434u);
}

}  // namespace
}  // namespace dsp
