#include "tessork/core/crossover.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/dsp/pitch.h"
#include "common/dsp/testing/test_signals.h"
#include "tessork/core/pitch_follow.h"
#include "tessork/core/tests/reference/reference_crossover.h"

namespace tessork {
namespace {

constexpr float kFs = 48000.0f;
constexpr std::uint32_t kCapacity = 1602;  // ceil(48000 / 30) + 2

// A follower settled on `note` (or the default pitch when note < 0) with the given edges.
PitchFollow settled_follow(float note, Edges edges) {
  PitchFollow follow(kFs, kCapacity);
  follow.set_edges(edges);
  if (note >= 0.0f) follow.target().retune(note, false);
  for (int i = 0; i < 64; ++i) follow.upkeep();
  return follow;
}

float band_sum(dsp::simd::F4 bands) {
  return ((bands[0] + bands[1]) + bands[2]) + bands[3];
}

// Amplitude gain in dB of the four-band sum on a sine of `hz`, measured over exactly an integer
// number of cycles (frequencies are multiples of 10 Hz, the window is 0.1 s) after 0.2 s of
// settling. In stereo the right channel carries the inverted sine (channels must not share state);
// in mono it is silent. The worse channel counts.
double sum_gain_db(const PitchFollow& follow, double hz, bool stereo) {
  constexpr std::size_t kSettle = 9600, kMeasure = 4800;
  const auto in = dsp::test::sine(hz, kFs, kSettle + kMeasure, 0.5);
  Crossover crossover;
  crossover.set_coefficients(follow.coefficients());
  std::vector<float> left(in.size()), right(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const StereoBands bands = crossover.split(in[i], stereo ? -in[i] : 0.0f);
    left[i] = band_sum(bands.left);
    right[i] = band_sum(bands.right);
    if (!stereo) {
      EXPECT_EQ(right[i], 0.0f);
    }
  }
  const double reference = dsp::test::rms(std::span(in).subspan(kSettle));
  double worst = 0.0;
  for (const auto* channel : {&left, &right}) {
    if (channel == &right && !stereo) continue;
    const double db =
        dsp::test::to_db(dsp::test::rms(std::span(*channel).subspan(kSettle)) / reference);
    if (std::fabs(db) > std::fabs(worst)) worst = db;
  }
  return worst;
}

TEST(Crossover, BandsSumToAnAllPass) {
  struct Row {
    const char* name;
    float note;  // < 0: no note yet, the default pitch
    Edges edges;
    bool stereo;
  };
  const std::array<Row, 7> kRows = {{
      {"default pitch, default edges, mono", -1.0f, {1, 4, 16}, false},
      {"default pitch, default edges, stereo", -1.0f, {1, 4, 16}, true},
      {"C0 16.35 Hz", 12.0f, {1, 4, 16}, true},
      {"1000 Hz, high edge 48 at 0.45 fs", dsp::hz_to_note(1000.0f), {1, 4, 48}, false},
      {"1000 Hz, wide edges", dsp::hz_to_note(1000.0f), {8, 16, 48}, true},
      {"F1, narrow edges", 29.0f, {1, 2, 3}, false},
      {"A2, unordered edges normalised", 45.0f, {8, 9, 10}, true},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const PitchFollow follow = settled_follow(row.note, row.edges);
    for (const double hz : {20.0, 30.0, 50.0, 80.0, 120.0, 180.0, 270.0, 410.0, 620.0, 930.0,
                            1400.0, 2100.0, 3150.0, 4730.0, 7100.0, 10650.0, 15980.0, 20000.0}) {
      EXPECT_NEAR(sum_gain_db(follow, hz, row.stereo), 0.0, 0.01) << hz << " Hz";
    }
  }
}

TEST(Crossover, EachHarmonicLandsInItsBand) {
  const Edges edges{1, 4, 16};
  for (const float note : {33.0f, 40.0f, 45.0f}) {  // 55, 82.4 and 110 Hz
    SCOPED_TRACE(note);
    const PitchFollow follow = settled_follow(note, edges);
    const float f0 = dsp::note_to_hz(note);
    for (int h = 1; h <= 24; ++h) {
      Crossover crossover;
      crossover.set_coefficients(follow.coefficients());
      const auto in = dsp::test::sine(f0 * h, kFs, 24000);
      std::array<double, 4> energy{};
      for (std::size_t i = 0; i < in.size(); ++i) {
        const auto bands = crossover.split(in[i], 0.0f).left;
        if (i < 12000) continue;
        for (std::size_t b = 0; b < 4; ++b)
          energy[b] += double{bands[static_cast<int>(b)]} * bands[static_cast<int>(b)];
      }
      const std::size_t owner = h <= 1 ? 0 : h <= 4 ? 1 : h <= 16 ? 2 : 3;
      for (std::size_t b = 0; b < 4; ++b) {
        if (b == owner) continue;
        EXPECT_GT(energy[owner], energy[b]) << "harmonic " << h << " band " << b + 1;
      }
    }
  }
}

TEST(Crossover, MatchesOneStageAtATimeBitForBit) {
  // Noise through a band pitch that moves every frame, so coefficients change every 16 frames.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> noise(-0.7f, 0.7f);
  PitchFollow follow(kFs, kCapacity);
  Crossover crossover;
  reference::CrossoverChannel left, right;
  for (int i = 0; i < 20000; ++i) {
    follow.target().retune(30.0f + static_cast<float>(i % 4000) * 0.01f, true);
    if (follow.upkeep()) crossover.set_coefficients(follow.coefficients());
    const float l = noise(rng), r = noise(rng);
    const StereoBands bands = crossover.split(l, r);
    const auto expected_l = left.split(follow.coefficients(), l);
    const auto expected_r = right.split(follow.coefficients(), r);
    for (int b = 0; b < 4; ++b) {
      ASSERT_EQ(bands.left[b], expected_l[static_cast<std::size_t>(b)]) << i << " band " << b;
      ASSERT_EQ(bands.right[b], expected_r[static_cast<std::size_t>(b)]) << i << " band " << b;
    }
  }
}

TEST(Crossover, ResetClearsState) {
  const PitchFollow follow = settled_follow(-1.0f, {1, 4, 16});
  Crossover crossover;
  crossover.set_coefficients(follow.coefficients());
  for (int i = 0; i < 100; ++i) crossover.split(1.0f, -1.0f);
  crossover.reset();
  const StereoBands bands = crossover.split(0.0f, 0.0f);
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(bands.left[b], 0.0f);
    EXPECT_EQ(bands.right[b], 0.0f);
  }
}

}  // namespace
}  // namespace tessork
