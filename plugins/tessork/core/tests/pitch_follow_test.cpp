/*
 * Steps the pitch follower one frame at a time with upkeep() and checks how pitches, crossover
 * edges and window length move. A note sets a target, the followed pitch (C) moves toward it, and
 * the band pitch (B) sets the edges. Jumps between known notes move C at once and let B catch up
 * over 2 ms, while glides and bends move C by the smoothing coefficient with B on top of it.
 */
#include "tessork/core/pitch_follow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/dsp/pitch.h"
#include "tessork/core/one_pole.h"

namespace tessork {
namespace {

constexpr std::uint32_t kCapacity48k = 1602;  // ceil(48000 / 30) + 2

TEST(PitchFollow, EdgeFrequenciesAndWindows) {
  struct Row {
    const char* name;
    float note;  // < 0: no note yet
    Edges edges;
    std::array<float, 3> edge_hz;
    std::uint32_t window;
  };
  // An edge n lies at √(n · (n + 1)) times the pitch, the geometric mean of harmonics n and n + 1.
  // The window is one period of the pitch in frames.
  const std::array<Row, 3> kRows = {{
      // √2 · 55, √20 · 55, √272 · 55; round(48000 / 55) = 873
      {"no note: 55 Hz", -1.0f, {1, 4, 16}, {77.78f, 245.97f, 907.08f}, 873},
      // √(48 · 49) · 1000 = 48497 Hz is limited to 0.45 · 48000
      {"1000 Hz, high 48", dsp::hz_to_note(1000.0f), {1, 4, 48}, {1414.2f, 4472.1f, 21600.0f}, 48},
      // round(48000 / 16.35) = 2935 is limited to the 30 Hz period, 1601
      {"C0", 12.0f, {1, 4, 16}, {23.125f, 73.13f, 269.67f}, 1601},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    PitchFollow follow(48000.0f, kCapacity48k);
    follow.set_edges(row.edges);
    if (row.note >= 0.0f) follow.target().retune(row.note, false);
    follow.upkeep();
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(follow.edge_hz()[i], row.edge_hz[i], 0.05f) << i;
    EXPECT_EQ(follow.window_length(), row.window);
  }
}

TEST(PitchFollow, FirstNoteJumpsAndRecomputesAtOnce) {
  PitchFollow follow(48000.0f, kCapacity48k);
  EXPECT_TRUE(follow.upkeep());  // countdown starts at 0
  // Six frames lie well inside the sixteen-frame interval, so the recompute after the note below
  // can only come from the note.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(follow.upkeep());
  follow.target().retune(45.0f, false);  // 110 Hz
  EXPECT_TRUE(follow.upkeep());          // the first note does not wait for the countdown
  EXPECT_FLOAT_EQ(follow.band_pitch(), 110.0f);
  EXPECT_NEAR(follow.edge_hz()[0], 155.56f, 0.01f);
}

TEST(PitchFollow, RecomputesEverySixteenFramesAndAfterEdgeChange) {
  PitchFollow follow(48000.0f, kCapacity48k);
  int recomputes = 0;
  // Calls 1, 17, 33 and so on up to 145 recompute, which makes ten.
  for (int i = 0; i < 160; ++i) recomputes += follow.upkeep() ? 1 : 0;
  EXPECT_EQ(recomputes, 10);
  follow.set_edges({2, 4, 16});
  follow.request_recompute();
  EXPECT_TRUE(follow.upkeep());
  EXPECT_NEAR(follow.edge_hz()[0], std::sqrt(6.0f) * 55.0f, 0.01f);
}

TEST(PitchFollow, NewNoteGlidesBandPitchWithTwoMilliseconds) {
  PitchFollow follow(48000.0f, kCapacity48k);
  follow.target().retune(45.0f, false);
  follow.upkeep();
  follow.target().retune(57.0f, false);  // 220 Hz: a jump between two known pitches
  follow.upkeep();
  EXPECT_FLOAT_EQ(follow.target().followed_hz(), 220.0f);  // C moves at once
  // The coefficient is about 1 − e^(−1/96) = 0.0104, so the first step takes B from 110 to about
  // 111.1 Hz.
  const float kb = one_pole_coefficient(2.0, 48000.0);
  EXPECT_NEAR(follow.band_pitch(), 110.0f + 110.0f * kb, 1e-3f);  // B takes one 2 ms step
  // B snaps onto C once the gap of 110 Hz has shrunk below 0.1 % of C: ln(0.22 / 110) / ln(1 − kb).
  const int expected = static_cast<int>(std::ceil(std::log(0.22 / 110.0) / std::log(1.0 - kb)));
  // The upkeep() above has already taken the first step. About 597 frames are expected, and the
  // limit of 2000 ends the loop if B never lands on C.
  int frames = 1;
  while (follow.band_pitch() != 220.0f && frames < 2000) {
    follow.upkeep();
    ++frames;
  }
  EXPECT_NEAR(frames, expected, 1);
}

TEST(PitchFollow, SmoothZeroFollowsTargetNextFrame) {
  PitchFollow follow(48000.0f, kCapacity48k);
  // A coefficient of 1 closes the whole gap in a single step.
  follow.set_smooth_coefficient(1.0f);
  follow.target().retune(45.0f, false);
  follow.upkeep();
  follow.target().bend(45.5f);
  follow.upkeep();
  EXPECT_FLOAT_EQ(follow.target().followed_hz(), dsp::note_to_hz(45.5f));
  EXPECT_FLOAT_EQ(follow.band_pitch(), follow.target().followed_hz());
  follow.target().retune(47.0f, true);  // a glide, not a jump
  follow.upkeep();
  EXPECT_FLOAT_EQ(follow.band_pitch(), dsp::note_to_hz(47.0f));
}

TEST(PitchFollow, SlidesFollowTheSmoothCoefficient) {
  PitchFollow follow(48000.0f, kCapacity48k);
  // A time constant of 10/3 ms is 160 frames, so one step covers about 0.6 % of the gap: 110 to
  // about 110.7 Hz.
  const float ks = one_pole_coefficient(10.0 / 3.0, 48000.0);
  follow.set_smooth_coefficient(ks);
  follow.target().retune(45.0f, false);
  follow.upkeep();
  follow.target().retune(57.0f, true);
  follow.upkeep();
  EXPECT_NEAR(follow.target().followed_hz(), 110.0f + 110.0f * ks, 1e-3f);
  EXPECT_EQ(follow.band_pitch(), follow.target().followed_hz());
}

TEST(PitchTarget, SnapRoundsRetunesAndIgnoresBends) {
  PitchTarget target;
  target.set_snap(true);
  target.retune(45.4f, true);
  EXPECT_FLOAT_EQ(target.target_hz(), 110.0f);
  target.bend(46.0f);
  EXPECT_FLOAT_EQ(target.target_hz(), 110.0f);
  // Rounding halves to even would give note 44, about 103.8 Hz, and fail here.
  target.retune(44.5f, false);  // halves away from zero
  EXPECT_FLOAT_EQ(target.target_hz(), 110.0f);
}

TEST(PitchFollow, ResetKeepsPitchesAndRecomputesNextFrame) {
  PitchFollow follow(48000.0f, kCapacity48k);
  follow.target().retune(45.0f, false);
  // Three frames leave the countdown partly run, so the recompute that follows must be due to
  // reset().
  for (int i = 0; i < 3; ++i) follow.upkeep();
  follow.reset();
  EXPECT_TRUE(follow.upkeep());
  EXPECT_FLOAT_EQ(follow.band_pitch(), 110.0f);
  EXPECT_FLOAT_EQ(follow.target().target_hz(), 110.0f);
}

}  // namespace
}  // namespace tessork
