// The switch rules, hop rules and confidence hysteresis as scenario tables: a sequence of hop
// analyses in, every sink call out (with its hop, note and glide flag), at the 48 kHz hop counts
// (switch 8, octave down 16, octave up 40, end 4).
#include "common/dsp/note_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/dsp/tests/tracker_harness.h"

namespace dsp {
namespace {

using test::RecordingSink;
using test::SinkCall;

constexpr HopCounts k48k{8, 16, 40, 4};

struct Expected {
  std::uint64_t hop;
  SinkCall::Kind kind;
  float note;
  bool glide;
};

constexpr auto R = SinkCall::Kind::Retune;
constexpr auto B = SinkCall::Kind::Bend;

// A follower tracking `start` (started by a GateOpen at hop 0), then one hop per analysis,
// numbered from 1.
struct Scenario {
  TrackerOptions options;
  NoteFollower follower{k48k};
  RecordingSink sink;

  explicit Scenario(float start, bool bends = false, bool glide = false) {
    options.bends = bends;
    options.glide = glide;
    follower.gate_open(Analysis::detected(start), options, sink);
  }
  void hops(const std::vector<Analysis>& analyses) {
    for (const Analysis& a : analyses) {
      ++sink.now;
      follower.hop(a, options, sink);
    }
  }
  void repeat(const Analysis& a, int count) { hops(std::vector<Analysis>(count, a)); }
  void expect(const std::vector<Expected>& expected) const {
    SCOPED_TRACE("calls:\n" + sink.describe());
    ASSERT_EQ(sink.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(sink.calls[i].time, expected[i].hop) << i;
      EXPECT_EQ(sink.calls[i].kind, expected[i].kind) << i;
      EXPECT_NEAR(sink.calls[i].note, expected[i].note, 1e-4f) << i;
      EXPECT_EQ(sink.calls[i].glide, expected[i].glide) << i;
    }
  }
};

Analysis det(float p) {
  return Analysis::detected(p);
}

TEST(SwitchRules, TheSameNoteHoldsWhileTheAverageStaysWithinAQuarter) {
  Scenario s(45.0f);
  s.hops({det(45.1f), det(44.9f), det(45.2f), det(45.0f), det(44.8f), det(45.3f)});
  s.expect({{0, R, 45.0f, false}});
  EXPECT_TRUE(s.follower.confident());
}

TEST(SwitchRules, TheSameNoteBendsWhenTheAverageMovesAQuarter) {
  // 0.6 away counts as the same note: the smoothed pitch 45 + 0.6 (1 − 0.8^n) passes 45.25 at
  // the third hop, the held note follows it, and the next quarter is passed at hop 11.
  Scenario s(45.0f);
  s.repeat(det(45.6f), 12);
  const auto smoothed = [](int n) { return 45.6f - 0.6f * std::pow(0.8f, static_cast<float>(n)); };
  s.expect({{0, R, 45.0f, false}, {3, B, smoothed(3), false}, {11, B, smoothed(11), false}});
  EXPECT_FALSE(s.follower.candidate().present);
}

TEST(SwitchRules, PointEightAwayStartsACandidate) {
  Scenario s(45.0f);
  s.hops({det(45.8f)});
  EXPECT_TRUE(s.follower.candidate().present);
  EXPECT_EQ(s.follower.candidate().count, 1u);
  s.hops({det(45.0f)});  // a same-note reading removes it
  EXPECT_FALSE(s.follower.candidate().present);
  s.expect({{0, R, 45.0f, false}});
}

TEST(SwitchRules, ANewNoteNeedsEightHops) {
  Scenario s(45.0f, false, /*glide=*/true);
  s.repeat(det(52.0f), 7);
  s.expect({{0, R, 45.0f, false}});
  EXPECT_EQ(s.follower.candidate().count, 7u);
  EXPECT_EQ(s.follower.held_pitch(), 45.0f);  // meanwhile the held note stays
  s.repeat(det(52.0f), 1);
  s.expect({{0, R, 45.0f, false}, {8, R, 52.0f, true}});
}

TEST(SwitchRules, AnOctaveDownNeedsSixteenAndUpForty) {
  struct Row {
    float to;
    std::uint64_t hops;
  };
  for (const Row row :
       {Row{33.0f, 16}, Row{57.0f, 40}, Row{69.0f, 40}, Row{21.0f, 16}, Row{57.6f, 40},
        Row{56.4f, 40}, Row{57.8f, 8}, Row{52.0f, 8}, Row{38.0f, 8}, Row{46.0f, 8}}) {
    SCOPED_TRACE(row.to);
    Scenario s(45.0f);
    s.repeat(det(row.to), static_cast<int>(row.hops) - 1);
    s.expect({{0, R, 45.0f, false}});
    s.repeat(det(row.to), 1);
    s.expect({{0, R, 45.0f, false}, {row.hops, R, row.to, false}});
  }
}

TEST(SwitchRules, TheCandidateRestartsWhenItsReadingsSpreadHalfASemitone) {
  Scenario s(45.0f);
  s.hops({det(50.0f), det(50.3f)});
  EXPECT_EQ(s.follower.candidate().count, 2u);
  EXPECT_NEAR(s.follower.candidate().mean, 50.15f, 1e-5f);
  s.hops({det(50.6f)});  // spread 0.6: restarts at 50.6 with count 1
  EXPECT_TRUE(s.follower.candidate().present);
  EXPECT_EQ(s.follower.candidate().count, 1u);
  EXPECT_EQ(s.follower.candidate().mean, 50.6f);
  EXPECT_EQ(s.follower.candidate().low, 50.6f);
  EXPECT_EQ(s.follower.candidate().high, 50.6f);
  s.repeat(det(50.6f), 7);
  s.expect({{0, R, 45.0f, false}, {10, R, 50.6f, false}});
}

TEST(SwitchRules, TheNewNoteIsTheMeanOfTheConfirmingReadings) {
  Scenario s(45.0f);
  const std::vector<float> readings = {52.0f, 52.2f, 52.1f, 51.9f, 52.3f, 52.0f, 52.1f, 52.2f};
  float mean = 0.0f;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    mean += (readings[i] - mean) / static_cast<float>(i + 1);  // the rule's running mean
    s.hops({det(readings[i])});
  }
  s.expect({{0, R, 45.0f, false}, {8, R, mean, false}});
}

TEST(SwitchRules, UnsureAndSilentHopsLeaveTheCandidate) {
  Scenario s(45.0f);
  s.repeat(det(52.0f), 4);
  s.hops({Analysis::unsure(), Analysis::silent(), Analysis::silent()});
  EXPECT_EQ(s.follower.candidate().count, 4u);
  s.repeat(det(52.0f), 4);
  s.expect({{0, R, 45.0f, false}, {11, R, 52.0f, false}});
}

TEST(SwitchRules, FollowBendsBendsEverySameNoteHopAndConfirmsOnTheSecondAgreeingHop) {
  Scenario s(45.0f, /*bends=*/true, /*glide=*/true);
  s.hops({det(45.5f), det(45.5f)});
  const float first = 45.0f + 0.3f * 0.5f;
  const float second = first + 0.3f * (45.5f - first);
  // A new note: confirmed on the second agreeing hop at that reading; a disagreeing second
  // reading (1 semitone from the first) restarts the candidate; an octave is no different.
  s.hops({det(52.0f), det(52.3f), det(40.0f), det(41.0f), det(41.2f), det(53.0f), det(53.1f)});
  s.expect({{0, R, 45.0f, false},
            {1, B, first, false},
            {2, B, second, false},
            {4, R, 52.3f, true},
            {7, R, 41.2f, true},
            {9, R, 53.1f, true}});
}

TEST(HopRules, SilentHopsEndTheNoteAndADetectionRestartsIt) {
  Scenario s(45.0f);
  s.repeat(Analysis::silent(), 3);
  EXPECT_TRUE(s.follower.note_active());
  EXPECT_NEAR(s.follower.confidence(), 0.85f * 0.85f * 0.85f, 1e-6f);
  s.repeat(Analysis::silent(), 1);  // end_hops = 4: to Waiting, no call
  EXPECT_FALSE(s.follower.note_active());
  EXPECT_TRUE(s.follower.pending());
  EXPECT_FALSE(s.follower.confident());
  s.repeat(Analysis::silent(), 3);  // nothing while Waiting
  s.hops({det(47.0f)});             // Waiting → Tracking with a jump
  s.expect({{0, R, 45.0f, false}, {8, R, 47.0f, false}});
  // A detection resets the silent count.
  s.repeat(Analysis::silent(), 3);
  s.hops({det(47.0f)});
  s.repeat(Analysis::silent(), 3);
  EXPECT_TRUE(s.follower.note_active());
}

TEST(HopRules, UnsureWhileWaitingIsUncertainUntilADetection) {
  Scenario s(45.0f, false, /*glide=*/true);
  s.repeat(Analysis::silent(), 4);
  s.hops({Analysis::unsure()});
  EXPECT_TRUE(s.follower.note_active());
  EXPECT_TRUE(s.follower.unsure());
  EXPECT_FALSE(s.follower.confident());
  EXPECT_EQ(s.follower.confidence(), 0.0f);
  s.repeat(Analysis::silent(), 6);  // Silent hops do nothing while unsure
  EXPECT_TRUE(s.follower.note_active());
  s.hops({Analysis::unsure(), det(60.0f)});  // Uncertain → Tracking, no glide
  s.expect({{0, R, 45.0f, false}, {13, R, 60.0f, false}});
}

TEST(HopRules, GateOpenUnsureIsUncertainAndGateCloseIsIdle) {
  TrackerOptions options;
  NoteFollower f(k48k);
  RecordingSink sink;
  f.gate_open(Analysis::unsure(), options, sink);
  EXPECT_TRUE(f.note_active());
  EXPECT_TRUE(f.unsure());
  f.hop(det(40.0f), options, sink);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].note, 40.0f);
  f.gate_close();
  EXPECT_FALSE(f.note_active());
  EXPECT_FALSE(f.pending());
  EXPECT_FALSE(f.confident());
  EXPECT_EQ(f.held_pitch(), 40.0f);  // the followed pitch stays
  EXPECT_EQ(sink.calls.size(), 1u);
  f.gate_open(Analysis::silent(), options, sink);
  EXPECT_TRUE(f.unsure());
  EXPECT_EQ(sink.calls.size(), 1u);
}

TEST(HopRules, TheNoteSourceOnlyStartsAndStops) {
  TrackerOptions options;
  options.source = Source::Note;
  options.note = 29;
  NoteFollower f(k48k);
  RecordingSink sink;
  f.gate_open(Analysis::silent(), options, sink);  // the analysis does not matter
  for (int i = 0; i < 50; ++i) f.hop(det(60.0f), options, sink);
  for (int i = 0; i < 50; ++i) f.hop(Analysis::unsure(), options, sink);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].note, 29.0f);
  for (int i = 0; i < 4; ++i) f.hop(Analysis::silent(), options, sink);
  EXPECT_TRUE(f.pending());
  f.hop(Analysis::unsure(), options, sink);  // the first non-Silent hop restarts it
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[1].note, 29.0f);
  EXPECT_FALSE(sink.calls[1].glide);
  EXPECT_FALSE(f.unsure());
}

TEST(Confidence, HysteresisBetweenPoint3AndPoint6) {
  Scenario s(45.0f);
  EXPECT_EQ(s.follower.confidence(), 1.0f);
  EXPECT_TRUE(s.follower.confident());
  // Unsure hops: × 0.985 each; 0.985^79 ≈ 0.303 still confident, 0.985^80 ≈ 0.299 not.
  s.repeat(Analysis::unsure(), 79);
  EXPECT_TRUE(s.follower.confident());
  s.repeat(Analysis::unsure(), 1);
  EXPECT_FALSE(s.follower.confident());
  EXPECT_LT(s.follower.confidence(), 0.3f);
  // Same-note hop: c + (1 − c)/2 ≈ 0.65 > 0.6: confident again.
  s.hops({det(45.0f)});
  EXPECT_TRUE(s.follower.confident());
  // Down to 0.1 by ×0.85 candidate hops (a new note that never settles), then up through the
  // band: 0.55 stays unconfident, 0.775 is confident.
  Scenario t(45.0f);
  float c = 1.0f;
  int n = 0;
  while (c >= 0.12f) {
    t.hops({det(n % 2 == 0 ? 50.0f : 52.0f)});  // alternating: the candidate always restarts
    c *= 0.85f;
    ++n;
  }
  EXPECT_NEAR(t.follower.confidence(), c, 1e-5f);
  EXPECT_FALSE(t.follower.confident());
  t.hops({det(45.0f)});
  EXPECT_NEAR(t.follower.confidence(), c + (1.0f - c) * 0.5f, 1e-5f);
  EXPECT_FALSE(t.follower.confident());  // between 0.3 and 0.6: unchanged
  t.hops({det(45.0f)});
  EXPECT_TRUE(t.follower.confident());
  t.expect({{0, R, 45.0f, false}});
}

TEST(Confidence, AnUpwardOctaveCandidateRaisesIt) {
  Scenario s(45.0f);
  s.repeat(Analysis::unsure(), 80);
  const float c = s.follower.confidence();
  s.hops({det(57.0f)});
  EXPECT_NEAR(s.follower.confidence(), c + (1.0f - c) * 0.5f, 1e-6f);
  s.hops({det(33.0f)});  // downward: × 0.85
  EXPECT_NEAR(s.follower.confidence(), 0.85f * (c + (1.0f - c) * 0.5f), 1e-6f);
}

}  // namespace
}  // namespace dsp
