// Yin::detect and its vectorised difference kernel, against a plain transcription of the rules.
#include "common/dsp/yin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/dsp/testing/test_signals.h"

namespace dsp {
namespace {

using test::noise;
using test::sine;

// The detector written straight from its definition, one lag at a time, with the same float
// arithmetic: the reference the vectorised detector must match bit for bit.
std::optional<Detection> reference_detect(const std::vector<float>& x, float r, float fmin,
                                          float fmax, std::size_t lags, std::vector<float>* out) {
  std::vector<float> d(lags, 0.0f);
  const std::size_t n = x.size();
  const double longest = std::ceil(r / fmin);
  const std::size_t tau_max = std::min<std::size_t>(static_cast<std::size_t>(longest), lags - 2);
  const std::size_t tau_min =
      std::max<std::size_t>(2, static_cast<std::size_t>(std::floor(r / fmax)));
  if (tau_max <= tau_min + 2 || n < tau_max + 2) return std::nullopt;
  const std::size_t w = n - tau_max - 1;
  if (w < tau_max) return std::nullopt;
  float energy = 0.0f;
  for (std::size_t i = 0; i < w; ++i) energy += x[i] * x[i];
  if (static_cast<float>(w) * 1e-9f > energy) return std::nullopt;
  d[0] = 1.0f;
  float s = 0.0f;
  for (std::size_t tau = 1; tau <= tau_max + 1; ++tau) {
    float dt = 0.0f;
    for (std::size_t i = 0; i < w; ++i) {
      const float e = x[i] - x[i + tau];
      dt += e * e;
    }
    s += dt;
    d[tau] = s > 0.0f ? dt * static_cast<float>(tau) / s : 1.0f;
  }
  if (out != nullptr) *out = d;
  std::size_t tau = 0;
  bool found = false;
  for (std::size_t t = tau_min; t < tau_max; ++t) {
    if (d[t] < 0.15f) {
      tau = t;
      found = true;
      break;
    }
  }
  if (found) {
    while (tau + 1 < tau_max && d[tau + 1] < d[tau]) ++tau;
  } else {
    tau = tau_min;
    for (std::size_t t = tau_min; t < tau_max; ++t) {
      if (d[t] < d[tau]) tau = t;
    }
    if (d[tau] > 0.35f) return std::nullopt;
  }
  const float a = d[tau - 1], b = d[tau], c = d[tau + 1];
  const float den = a - 2.0f * b + c;
  float delta = 0.0f;
  if (std::fabs(den) > 1e-12f) delta = std::clamp((a - c) * 0.5f / den, -1.0f, 1.0f);
  return Detection{r / (static_cast<float>(tau) + delta), std::clamp(1.0f - b, 0.0f, 1.0f)};
}

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every instruction set the kernel is compiled for, skipped where the processor lacks it.
class YinIsa : public ::testing::TestWithParam<Isa> {
 protected:
  void SetUp() override {
    if (!isa_supported(GetParam())) GTEST_SKIP() << "this processor lacks " << isa_name(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(Isas, YinIsa, ::testing::ValuesIn(kAllIsas),
                         [](const auto& param) { return std::string(isa_name(param.param)); });

// The same sums in the same order in every instruction set: bit for bit the plain loop, for lag
// counts below, at and around each vector block (32 and 64 lags), with every width of the last
// partial block (1 to 8 vectors of 4 lags), and the tracker's shapes.
TEST_P(YinIsa, DifferenceMatchesThePlainLoopBitForBit) {
  const std::vector<float> x = noise(7, 1200, 1.0);
  std::vector<float> d(400, -1.0f);
  for (const std::size_t max_lag :
       {1u,  3u,  7u,  8u,  9u,  15u, 16u,  17u,  31u,  32u,  33u,  36u,  41u,  45u,  49u, 53u,
        57u, 61u, 63u, 64u, 65u, 70u, 100u, 127u, 128u, 129u, 160u, 201u, 211u, 268u, 301u}) {
    for (const std::size_t w : {1u, 5u, 202u, 212u, 269u}) {
      if (w - 1 + max_lag >= x.size()) continue;
      std::fill(d.begin(), d.end(), -1.0f);
      yin_difference(x.data(), w, max_lag, d.data(), GetParam());
      for (std::size_t tau = 1; tau <= max_lag; ++tau) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < w; ++i) {
          const float e = x[i] - x[i + tau];
          sum += e * e;
        }
        ASSERT_TRUE(same_bits(d[tau], sum)) << "lag " << tau << " of " << max_lag << ", w " << w;
      }
      EXPECT_EQ(d[0], -1.0f);
      EXPECT_EQ(d[max_lag + 1], -1.0f) << "wrote past the last lag";
    }
  }
}

TEST_P(YinIsa, DetectMatchesTheReferenceOnTonesAndNoise) {
  // The tracker's shapes at 48 kHz (N 403, L 204), 44.1 kHz (423, 214) and 8 kHz (537, 271),
  // then a window longer than the lags need (W 799 > τmax + 1) and the shortest one (W = τmax).
  struct Shape {
    float rate;
    std::size_t n, lags;
  };
  for (const Shape shape : {Shape{6000, 403, 204}, Shape{6300, 423, 214}, Shape{8000, 537, 271},
                            Shape{6000, 1000, 204}, Shape{6000, 401, 204}}) {
    std::vector<std::vector<float>> inputs;
    for (const double hz : {31.0, 55.0, 97.0, 220.0, 440.0, 499.0, 520.0, 25.0}) {
      inputs.push_back(sine(hz, shape.rate, shape.n, 0.5));
    }
    for (std::uint64_t seed = 1; seed <= 5; ++seed) inputs.push_back(noise(seed, shape.n, 0.3));
    std::vector<float> mixed = sine(80.0, shape.rate, shape.n, 0.5);
    const std::vector<float> hiss = noise(9, shape.n, 0.3);
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] += hiss[i];
    inputs.push_back(mixed);
    // A bad sample inside the integrated part, and one only the longest lags reach.
    for (const auto& [at, bad] :
         {std::pair{std::size_t{7}, std::numeric_limits<float>::quiet_NaN()},
          std::pair{shape.n - 1, std::numeric_limits<float>::infinity()}}) {
      inputs.push_back(mixed);
      inputs.back()[at] = bad;
    }

    Yin yin(shape.lags, GetParam());
    for (const auto& x : inputs) {
      std::vector<float> expected_d;
      const auto expected = reference_detect(x, shape.rate, 30.0f, 500.0f, shape.lags, &expected_d);
      const auto got = yin.detect(x, shape.rate, 30.0f, 500.0f);
      ASSERT_EQ(got.has_value(), expected.has_value());
      if (got) {
        EXPECT_TRUE(same_bits(got->frequency, expected->frequency)) << got->frequency;
        EXPECT_TRUE(same_bits(got->confidence, expected->confidence));
      }
      const auto d = yin.differences();
      for (std::size_t tau = 0; tau < expected_d.size() && tau < shape.lags - 2; ++tau) {
        ASSERT_TRUE(same_bits(d[tau], expected_d[tau])) << "d' at " << tau;
      }
    }
  }
}

TEST(YinDetect, FindsA440HzSineAt440Point5) {
  Yin yin(204);
  const auto found = yin.detect(sine(440.0, 6000.0, 403, 0.5), 6000.0f, 30.0f, 500.0f);
  ASSERT_TRUE(found);
  EXPECT_NEAR(found->frequency, 440.5f, 0.1f);
  EXPECT_GT(found->confidence, 0.9f);
}

TEST(YinDetect, ZerosGiveNoPeriodThroughTheSilenceTest) {
  Yin yin(204);
  EXPECT_FALSE(yin.detect(std::vector<float>(403, 0.0f), 6000.0f, 30.0f, 500.0f));
  // Just below W · 1e-9 in energy: still silence.
  std::vector<float> faint(403, 0.0f);
  faint[0] = std::sqrt(201.0f * 1e-9f);
  EXPECT_FALSE(yin.detect(faint, 6000.0f, 30.0f, 500.0f));
}

TEST(YinDetect, RangeAndLengthLimits) {
  Yin yin(204);
  const auto x = sine(100.0, 6000.0, 403, 0.5);
  // n < τmax + 2.
  EXPECT_FALSE(yin.detect(std::span(x).first(201), 6000.0f, 30.0f, 500.0f));
  // W < τmax: n = 2T (W = T − 1); n = 2T + 1 gives W = T, enough.
  EXPECT_FALSE(yin.detect(std::span(x).first(400), 6000.0f, 30.0f, 500.0f));
  EXPECT_TRUE(yin.detect(std::span(x).first(401), 6000.0f, 30.0f, 500.0f));
  // τmax ≤ τmin + 2.
  EXPECT_FALSE(yin.detect(x, 6000.0f, 400.0f, 500.0f));
  // Empty input, tiny buffer.
  EXPECT_FALSE(yin.detect({}, 6000.0f, 30.0f, 500.0f));
  Yin tiny(0);
  EXPECT_FALSE(tiny.detect(x, 6000.0f, 30.0f, 500.0f));
}

TEST(YinDetect, NoiseAnd25HzGiveNoPeriod) {
  Yin yin(204);
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    EXPECT_FALSE(yin.detect(noise(seed, 403, 0.5), 6000.0f, 30.0f, 500.0f)) << seed;
  }
  EXPECT_FALSE(yin.detect(sine(25.0, 6000.0, 403, 0.5), 6000.0f, 30.0f, 500.0f));
}

TEST(YinDetect, A520HzSineIsFoundPastTheShortestLag) {
  Yin yin(204);
  const auto found = yin.detect(sine(520.0, 6000.0, 403, 0.5), 6000.0f, 30.0f, 500.0f);
  ASSERT_TRUE(found);
  EXPECT_NEAR(found->frequency, 520.5f, 1.0f);
}

TEST(YinDetect, NonFiniteSamplesInTheIntegratedPartGiveNoConfidentAnswer) {
  // A bad sample at i < W enters every d(τ): d' is NaN everywhere, so there is no period or the
  // confidence is NaN (and the tracker's "at least 0.5" check answers Unsure). A bad sample
  // after W only spoils the lags that reach it; the lags before are still valid.
  Yin yin(204);
  for (const float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 3e38f}) {
    for (const std::size_t at : {0u, 100u, 201u, 250u, 402u}) {
      auto x = sine(110.0, 6000.0, 403, 0.5);
      x[at] = bad;
      const auto found = yin.detect(x, 6000.0f, 30.0f, 500.0f);
      if (!found) continue;
      if (at < 202) {
        EXPECT_FALSE(found->confidence >= 0.5f) << "bad " << bad << " at " << at;
      } else if (found->confidence >= 0.5f) {
        EXPECT_TRUE(std::isfinite(found->frequency)) << "bad " << bad << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace dsp
