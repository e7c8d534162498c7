// The MIDI source: last-note priority over the held notes, the 16-note stack, legato glides,
// MIDI ignored for the other sources, and what a source change clears.
#include <gtest/gtest.h>

#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tests/tracker_harness.h"
#include "common/dsp/tracker.h"

namespace dsp {
namespace {

using test::RecordingSink;

// A MIDI tracker at 48 kHz; each step queues its events and then runs one latency and a bit,
// so every step's events have fallen due before the next.
struct Midi {
  Tracker t{48000.0f};
  RecordingSink sink;
  explicit Midi(bool glide) { t.configure(-42.0f, Source::MIDI, Pitch{}, glide); }
  void on(std::uint8_t n) { t.note_on(n); }
  void off(std::uint8_t n) { t.note_off(n); }
  void settle() { test::feed_silence(t, t.latency() + 10, sink); }
  std::vector<std::pair<float, bool>> calls() const {
    std::vector<std::pair<float, bool>> out;
    for (const auto& c : sink.calls) {
      EXPECT_TRUE(c.is_retune());
      out.emplace_back(c.note, c.glide);
    }
    return out;
  }
};

using Calls = std::vector<std::pair<float, bool>>;

TEST(MidiRules, LastNotePriorityAndReturnToTheHeldNote) {
  for (const bool glide : {false, true}) {
    Midi m(glide);
    m.on(48);
    m.settle();
    m.on(52);
    m.settle();
    m.off(52);
    m.settle();
    EXPECT_EQ(m.calls(), (Calls{{48.0f, false}, {52.0f, glide}, {48.0f, glide}}));
    EXPECT_TRUE(m.t.note_active());
    m.off(48);
    m.settle();
    EXPECT_FALSE(m.t.note_active());
    EXPECT_FALSE(m.t.confident());
    EXPECT_EQ(m.calls().size(), 3u);  // no call when the last key is released
  }
}

TEST(MidiRules, ReleasingAnOlderKeyChangesNothing) {
  Midi m(true);
  m.on(48);
  m.on(52);
  m.settle();
  m.off(48);
  m.settle();
  EXPECT_EQ(m.calls(), (Calls{{48.0f, false}, {52.0f, true}}));
  EXPECT_TRUE(m.t.note_active());
  EXPECT_EQ(m.t.follower().held().size(), 1u);
  m.off(60);  // not held: nothing
  m.settle();
  EXPECT_EQ(m.calls().size(), 2u);
}

TEST(MidiRules, TheSeventeenthNoteForgetsTheOldest) {
  Midi m(false);
  for (std::uint8_t n = 40; n < 57; ++n) m.on(n);  // 17 notes
  m.settle();
  const NoteStack& held = m.t.follower().held();
  ASSERT_EQ(held.size(), 16u);
  EXPECT_EQ(held[0], 41);
  EXPECT_EQ(held.newest(), 56);
  // Releasing from the newest down: 40 was forgotten, so releasing 41 … 56 ends the note, and
  // the last return goes to 41, never to 40.
  for (std::uint8_t n = 56; n > 40; --n) m.off(n);
  m.off(40);
  m.settle();
  const auto calls = m.calls();
  EXPECT_EQ(calls.size(), 17u + 15u);
  EXPECT_EQ(calls.back().first, 41.0f);
  EXPECT_FALSE(m.t.note_active());
}

TEST(MidiRules, RepressingAHeldNoteMovesItToTheNewestPlace) {
  Midi m(true);
  m.on(48);
  m.on(52);
  m.on(55);
  m.on(48);  // moves to the newest place: 52, 55, 48; glides (others are held)
  m.settle();
  const NoteStack& held = m.t.follower().held();
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[0], 52);
  EXPECT_EQ(held[1], 55);
  EXPECT_EQ(held[2], 48);
  m.off(48);  // back to 55
  m.settle();
  EXPECT_EQ(m.calls(),
            (Calls{{48.0f, false}, {52.0f, true}, {55.0f, true}, {48.0f, true}, {55.0f, true}}));
  // The only held note pressed again: the retune does not glide.
  Midi one(true);
  one.on(60);
  one.on(60);
  one.settle();
  EXPECT_EQ(one.calls(), (Calls{{60.0f, false}, {60.0f, false}}));
  EXPECT_EQ(one.t.follower().held().size(), 1u);
}

TEST(MidiRules, NotesAbove127AreQueuedAs127) {
  Midi m(false);
  m.on(200);
  m.on(255);
  m.settle();
  EXPECT_EQ(m.calls(), (Calls{{127.0f, false}, {127.0f, false}}));
  EXPECT_EQ(m.t.follower().held().size(), 1u);
  m.off(128);  // released as 127
  m.settle();
  EXPECT_FALSE(m.t.note_active());
}

TEST(MidiRules, MidiIsIgnoredForTheOtherSources) {
  for (const Source source : {Source::Audio, Source::Note}) {
    Tracker t(48000.0f);
    t.configure(-42.0f, source, Pitch{}, true);
    RecordingSink sink;
    t.note_on(60);
    test::feed_silence(t, 10, sink);
    t.note_off(60);
    t.note_on(62);
    test::feed_silence(t, 5000, sink);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_FALSE(t.note_active());
    EXPECT_EQ(t.follower().held().size(), 0u);
    EXPECT_EQ(t.queue().size(), 0u);  // queued, then ignored when due
  }
}

TEST(MidiRules, ASourceChangeClearsQueueHeldNotesAndNoteStateButKeepsTheGate) {
  Tracker t(48000.0f);
  RecordingSink sink;
  // Audio, with a tone: the gate is open and a note is active.
  test::feed(t, test::sine(110.0, 48000.0, 9600, 0.5), sink);
  ASSERT_TRUE(t.gate_open());
  ASSERT_TRUE(t.note_active());
  t.note_on(50);  // queued while Audio
  t.configure(-42.0f, Source::MIDI, Pitch{}, false);
  EXPECT_TRUE(t.gate_open());
  EXPECT_FALSE(t.note_active());
  EXPECT_FALSE(t.confident());
  EXPECT_EQ(t.queue().size(), 0u);
  // Held notes go with a source change too.
  t.note_on(48);
  test::feed_silence(t, 4000, sink);
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[1].note, 48.0f);
  t.note_on(60);  // queued …
  t.configure(-42.0f, Source::Audio, Pitch{}, false);
  t.configure(-42.0f, Source::MIDI, Pitch{}, true);  // … and cleared by the change
  test::feed_silence(t, 4000, sink);
  EXPECT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(t.follower().held().size(), 0u);
  t.note_off(48);  // not held any more: nothing
  t.note_on(50);   // after silence (nothing held): a jump even with glide set
  test::feed_silence(t, 4000, sink);
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[2].note, 50.0f);
  EXPECT_FALSE(sink.calls[2].glide);
  // Other options change nothing in the note state.
  t.configure(-30.0f, Source::MIDI, Pitch{true, Scale::Major, 40}, false);
  EXPECT_TRUE(t.note_active());
  EXPECT_EQ(t.follower().held().size(), 1u);
}

TEST(MidiRules, ThePitchesAndConfidenceSurviveASourceChange) {
  Tracker t(48000.0f);
  RecordingSink sink;
  test::feed(t, test::sine(220.0, 48000.0, 9600, 0.5), sink);
  ASSERT_TRUE(t.note_active());
  const float held = t.follower().held_pitch();
  const float confidence = t.follower().confidence();
  t.configure(-42.0f, Source::Note, Pitch{}, false);
  EXPECT_EQ(t.follower().held_pitch(), held);
  EXPECT_EQ(t.follower().confidence(), confidence);
}

}  // namespace
}  // namespace dsp
