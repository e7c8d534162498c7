#include "tessork/core/crossover.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/dsp/pitch.h"
#include "common/dsp/tests/test_signals.h"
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

// Amplitude gain in dB of the four-band sum on a sine of `hz`, measured over exactly an integer
// number of cycles (frequencies are multiples of 10 Hz, the window is 0.1 s) after 0.2 s of settling.
double sum_gain_db(const PitchFollow& follow, double hz, std::vector<CrossoverChannel>& channels) {
  constexpr std::size_t kSettle = 9600, kMeasure = 4800;
  const auto in = dsp::test::sine(hz, kFs, kSettle + kMeasure, 0.5);
  std::vector<std::vector<float>> out(channels.size(), std::vector<float>(in.size()));
  for (std::size_t i = 0; i < in.size(); ++i) {
    for (std::size_t c = 0; c < channels.size(); ++c) {
      // The second channel gets the inverted signal: channels must not share state.
      const float x = c == 0 ? in[i] : -in[i];
      const auto bands = channels[c].split(follow.coefficients(), x);
      out[c][i] = bands[0] + bands[1] + bands[2] + bands[3];
    }
  }
  double worst = 0.0;
  const double reference = dsp::test::rms(std::span(in).subspan(kSettle));
  for (const auto& channel : out) {
    const double db = dsp::test::to_db(dsp::test::rms(std::span(channel).subspan(kSettle)) / reference);
    if (std::fabs(db) > std::fabs(worst)) worst = db;
  }
  return worst;
}

TEST(Crossover, BandsSumToAnAllPass) {
  struct Row {
    const char* name;
    float note;  // < 0: no note yet, the default pitch
    Edges edges;
    std::size_t channels;
  };
  const std::array<Row, 7> kRows = {{
      {"default pitch, default edges, mono", -1.0f, {1, 4, 16}, 1},
      {"default pitch, default edges, stereo", -1.0f, {1, 4, 16}, 2},
      {"C0 16.35 Hz", 12.0f, {1, 4, 16}, 2},
      {"1000 Hz, high edge 48 at 0.45 fs", dsp::hz_to_note(1000.0f), {1, 4, 48}, 1},
      {"1000 Hz, wide edges", dsp::hz_to_note(1000.0f), {8, 16, 48}, 2},
      {"F1, narrow edges", 29.0f, {1, 2, 3}, 1},
      {"A2, unordered edges normalised", 45.0f, {8, 9, 10}, 2},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const PitchFollow follow = settled_follow(row.note, row.edges);
    for (const double hz : {20.0, 30.0, 50.0, 80.0, 120.0, 180.0, 270.0, 410.0, 620.0, 930.0, 1400.0,
                            2100.0, 3150.0, 4730.0, 7100.0, 10650.0, 15980.0, 20000.0}) {
      std::vector<CrossoverChannel> channels(row.channels);
      EXPECT_NEAR(sum_gain_db(follow, hz, channels), 0.0, 0.01) << hz << " Hz";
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
      CrossoverChannel channel;
      const auto in = dsp::test::sine(f0 * h, kFs, 24000);
      std::array<double, 4> energy{};
      for (std::size_t i = 0; i < in.size(); ++i) {
        const auto bands = channel.split(follow.coefficients(), in[i]);
        if (i < 12000) continue;
        for (std::size_t b = 0; b < 4; ++b) energy[b] += double{bands[b]} * bands[b];
      }
      const std::size_t owner = h <= 1 ? 0 : h <= 4 ? 1 : h <= 16 ? 2 : 3;
      for (std::size_t b = 0; b < 4; ++b) {
        if (b == owner) continue;
        EXPECT_GT(energy[owner], energy[b]) << "harmonic " << h << " band " << b + 1;
      }
    }
  }
}

TEST(CrossoverChannel, ResetClearsState) {
  const PitchFollow follow = settled_follow(-1.0f, {1, 4, 16});
  CrossoverChannel channel;
  for (int i = 0; i < 100; ++i) channel.split(follow.coefficients(), 1.0f);
  channel.reset();
  EXPECT_EQ(channel.split(follow.coefficients(), 0.0f), (std::array<float, 4>{}));
}

}  // namespace
}  // namespace tessork
