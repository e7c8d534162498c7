// The crossover's sound, through the band path's crossover as the engine runs it (every variant
// gives the same bits, band_path_test.cpp).
#include "tessork/core/crossover.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/dsp/pitch.h"
#include "common/dsp/testing/test_signals.h"
#include "tessork/core/band_path.h"
#include "tessork/core/pitch_follow.h"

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

// The bands of `left` (and `right`, or mono without it) from a path settled on `follow`.
std::vector<StereoBands> split(const PitchFollow& follow, const std::vector<float>& left,
                               const std::vector<float>* right) {
  BandPath path(dsp::Isa::Default, kFs, kCapacity);
  path.set_coefficients(follow.coefficients());
  std::vector<StereoBands> bands(left.size());
  path.split(left.data(), right != nullptr ? right->data() : nullptr, left.size(), bands.data());
  return bands;
}

float band_sum(dsp::simd::F4 bands) {
  return ((bands[0] + bands[1]) + bands[2]) + bands[3];
}

// Amplitude gain in dB of the four-band sum on a sine of `hz`, measured over exactly an integer
// number of cycles (frequencies are multiples of 10 Hz, the window is 0.1 s) after 0.2 s of
// settling. In stereo the right channel carries the inverted sine (channels must not share state);
// in mono there is none. The worse channel counts.
double sum_gain_db(const PitchFollow& follow, double hz, bool stereo) {
  constexpr std::size_t kSettle = 9600, kMeasure = 4800;
  const auto in = dsp::test::sine(hz, kFs, kSettle + kMeasure, 0.5);
  std::vector<float> inverted(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) inverted[i] = -in[i];
  const std::vector<StereoBands> bands = split(follow, in, stereo ? &inverted : nullptr);
  std::vector<float> left(in.size()), right(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    left[i] = band_sum(bands[i].left);
    right[i] = band_sum(bands[i].right);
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
      const auto in = dsp::test::sine(f0 * h, kFs, 24000);
      const std::vector<StereoBands> bands = split(follow, in, nullptr);
      std::array<double, 4> energy{};
      for (std::size_t i = 12000; i < in.size(); ++i) {
        for (std::size_t b = 0; b < 4; ++b) {
          const float v = bands[i].left[static_cast<int>(b)];
          energy[b] += double{v} * v;
        }
      }
      const std::size_t owner = h <= 1 ? 0 : h <= 4 ? 1 : h <= 16 ? 2 : 3;
      for (std::size_t b = 0; b < 4; ++b) {
        if (b == owner) continue;
        EXPECT_GT(energy[owner], energy[b]) << "harmonic " << h << " band " << b + 1;
      }
    }
  }
}

}  // namespace
}  // namespace tessork
