// The Tracker end to end: event timing to the sample, the gate, the switch counts on real audio,
// and reset.
#include "common/dsp/tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tests/tracker_harness.h"

namespace dsp {
namespace {

using test::RecordingSink;
using test::Wave;

// Feeds `x`, returning the clock of the process call at which the gate opened (or −1).
std::int64_t feed_until_gate_opens(Tracker& t, const std::vector<float>& x, RecordingSink& sink,
                                   std::size_t& consumed) {
  for (consumed = 0; consumed < x.size(); ++consumed) {
    sink.now = t.clock();
    const bool was_open = t.gate_open();
    t.process(x[consumed], sink);
    if (!was_open && t.gate_open()) {
      ++consumed;
      return static_cast<std::int64_t>(sink.now);
    }
  }
  return -1;
}

TEST(TrackerTiming, AGateOpenQueuedAtSIsAppliedAtSPlusLatency) {
  for (const float fs : {8000.0f, 44100.0f, 48000.0f, 96000.0f}) {
    SCOPED_TRACE(fs);
    Tracker t(fs);
    RecordingSink sink;
    test::feed_silence(t, 1234, sink);
    const auto x = test::tone(Wave::Saw, 110.0, fs, static_cast<std::size_t>(fs));
    std::size_t consumed = 0;
    const std::int64_t s = feed_until_gate_opens(t, x, sink, consumed);
    ASSERT_GE(s, 1234);
    EXPECT_EQ(t.queue().size(), 1u);
    test::feed(t, std::span(x).subspan(consumed), sink);
    // The one and only call of the note's start: a retune with the detected pitch, no glide,
    // made by the process call whose clock is s + latency.
    SCOPED_TRACE(sink.describe());
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_TRUE(sink.calls[0].is_retune());
    EXPECT_FALSE(sink.calls[0].glide);
    EXPECT_EQ(sink.calls[0].time, static_cast<std::uint64_t>(s) + t.latency());
    // The first analysis sees the onset (and the pre-filter's transient) at the start of its
    // window: within 0.1 semitone.
    EXPECT_NEAR(sink.calls[0].note, 45.0f, 0.1f);
    EXPECT_TRUE(t.note_active());
    EXPECT_TRUE(t.confident());
  }
}

TEST(TrackerTiming, MidiEventsAreAppliedAtExactlyLatency) {
  Tracker t(48000.0f);
  t.configure(-42.0f, Source::MIDI, Pitch{}, true);
  RecordingSink sink;
  test::feed_silence(t, 100, sink);
  t.note_on(48);  // queued at clock 100
  test::feed_silence(t, 50, sink);
  t.note_on(52);  // at 150
  test::feed_silence(t, 500, sink);
  t.note_off(52);  // at 650
  test::feed_silence(t, 4000, sink);
  SCOPED_TRACE(sink.describe());
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[0].time, 100u + 3224u);
  EXPECT_EQ(sink.calls[1].time, 150u + 3224u);
  EXPECT_EQ(sink.calls[2].time, 650u + 3224u);
  EXPECT_EQ(sink.calls[0].note, 48.0f);
  EXPECT_FALSE(sink.calls[0].glide);
  EXPECT_EQ(sink.calls[1].note, 52.0f);
  EXPECT_TRUE(sink.calls[1].glide);
  EXPECT_EQ(sink.calls[2].note, 48.0f);
  EXPECT_TRUE(sink.calls[2].glide);
}

TEST(TrackerTiming, SixtyFiveEventsWithinOneLatencyLoseTheFirst) {
  Tracker t(48000.0f);
  t.configure(-42.0f, Source::MIDI, Pitch{}, false);
  RecordingSink sink;
  for (std::uint8_t n = 30; n < 95; ++n) {  // 65 NoteOns, 10 samples apart
    t.note_on(n);
    test::feed_silence(t, 10, sink);
  }
  EXPECT_EQ(t.queue().size(), 64u);
  test::feed_silence(t, 4000, sink);
  ASSERT_EQ(sink.calls.size(), 64u);
  EXPECT_EQ(sink.calls.front().note, 31.0f);  // 30 was dropped
  EXPECT_EQ(sink.calls.front().time, 10u + 3224u);
  EXPECT_EQ(sink.calls.back().note, 94.0f);
  // 64 events: nothing dropped.
  Tracker u(48000.0f);
  u.configure(-42.0f, Source::MIDI, Pitch{}, false);
  RecordingSink all;
  for (std::uint8_t n = 30; n < 94; ++n) {
    u.note_on(n);
    test::feed_silence(u, 10, all);
  }
  test::feed_silence(u, 4000, all);
  ASSERT_EQ(all.calls.size(), 64u);
  EXPECT_EQ(all.calls.front().note, 30.0f);
}

TEST(TrackerTiming, AGateCloseIsAppliedAtSPlusLatency) {
  // A Note source: the note ends to Waiting by silent hops first; the GateClose, when due,
  // clears the pending flag, exactly one latency after the gate closed.
  Tracker t(48000.0f);
  t.configure(-42.0f, Source::Note, Pitch{false, Scale::Off, 40}, false);
  RecordingSink sink;
  test::feed(t, test::sine(110.0, 48000.0, 24000, 0.5), sink);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].note, 40.0f);
  std::int64_t closed = -1;
  std::optional<bool> pending_just_before;  // one sample before the close falls due
  std::optional<bool> pending_when_due;
  for (int i = 0; i < 48000; ++i) {
    const bool was_open = t.gate_open();
    sink.now = t.clock();
    t.process(0.0f, sink);
    if (was_open && !t.gate_open()) closed = static_cast<std::int64_t>(sink.now);
    if (closed >= 0 && sink.now == static_cast<std::uint64_t>(closed) + t.latency() - 1) {
      pending_just_before = t.follower().pending();
    }
    if (closed >= 0 && sink.now == static_cast<std::uint64_t>(closed) + t.latency()) {
      pending_when_due = t.follower().pending();
    }
  }
  ASSERT_GE(closed, 0);
  ASSERT_TRUE(pending_just_before.has_value() && pending_when_due.has_value())
      << "the close fell due after the test's second of silence";
  EXPECT_TRUE(*pending_just_before);
  EXPECT_FALSE(*pending_when_due);
  EXPECT_FALSE(t.note_active());
  EXPECT_EQ(sink.calls.size(), 1u);  // no sink call at the end of a note
}

// The envelope oracle: the level in dB exactly as the rule reads.
double level_db(float envelope) {
  return 20.0 * std::log10(static_cast<double>(std::max(envelope, 1e-9f)));
}

TEST(TrackerGate, OpensAboveTheLevelClosesAfterTheHoldSixDbBelow) {
  Tracker t(48000.0f);
  RecordingSink sink;
  test::feed(t, std::vector<float>(4800, 0.1f), sink);  // DC −20 dB: the low-pass passes it
  ASSERT_TRUE(t.gate_open());
  EXPECT_EQ(t.gate_hold(), 960u);  // floor(0.020 × 48000)
  // Drop to silence: count the samples from the first one below −48 dB to the closing.
  std::int64_t first_below = -1, closed = -1;
  for (std::int64_t i = 0; i < 48000 && closed < 0; ++i) {
    t.process(0.0f, sink);
    if (first_below < 0 && level_db(t.envelope()) < -48.0) first_below = i;
    if (!t.gate_open()) closed = i;
  }
  ASSERT_GE(first_below, 0);
  EXPECT_EQ(closed - first_below, 960);  // 960 samples of hold, closing on the 961st
}

TEST(TrackerGate, ALevelBetweenTheThresholdsNeverClosesIt) {
  Tracker t(48000.0f);
  RecordingSink sink;
  test::feed(t, std::vector<float>(4800, 0.1f), sink);
  ASSERT_TRUE(t.gate_open());
  const float between = static_cast<float>(std::pow(10.0, -45.0 / 20.0));  // −45 dB
  for (int i = 0; i < 5 * 48000; ++i) {
    t.process(between, sink);
    ASSERT_TRUE(t.gate_open()) << i;
  }
  EXPECT_EQ(t.queue().size(), 0u);  // only the one GateOpen was ever queued, and it is applied
}

TEST(TrackerGate, TheLinearThresholdsMatchTheDecibelRule) {
  // Sweeps envelopes through both thresholds for several gate levels, comparing the tracker's
  // gate transitions with the rule computed in dB.
  for (const float gate : {-60.0f, -42.0f, -33.3f, -20.0f}) {
    SCOPED_TRACE(gate);
    Tracker t(48000.0f);
    t.configure(gate, Source::Audio, Pitch{}, false);
    RecordingSink sink;
    // A slowly rising DC: the gate must open at the first sample whose envelope is above.
    for (int i = 0; i < 200000; ++i) {
      const float v = static_cast<float>(std::pow(10.0, (gate - 10.0 + i * 1e-4) / 20.0));
      t.process(v, sink);
      if (t.gate_open()) {
        EXPECT_GT(level_db(t.envelope()), gate - 1e-4);
        EXPECT_LT(level_db(t.envelope()), gate + 1e-3);
        break;
      }
      ASSERT_LE(level_db(t.envelope()), gate + 1e-4);
    }
    EXPECT_TRUE(t.gate_open());
  }
}

TEST(TrackerGate, NoNoteStartsUntilTheLevelFallsAndRisesAgainAfterASourceChange) {
  Tracker t(48000.0f);
  t.configure(-42.0f, Source::MIDI, Pitch{}, false);
  RecordingSink sink;
  // The gate is not run while the source is MIDI.
  test::feed(t, test::sine(110.0, 48000.0, 9600, 0.5), sink);
  EXPECT_FALSE(t.gate_open());
  // Audio with the tone playing: the gate opens and a note starts.
  t.configure(-42.0f, Source::Audio, Pitch{}, false);
  test::feed(t, test::sine(110.0, 48000.0, 9600, 0.5), sink);
  ASSERT_TRUE(t.gate_open());
  ASSERT_EQ(sink.calls.size(), 1u);
  // Note source while the gate stays open: the note state is cleared, the gate kept, and no
  // note starts while the tone goes on.
  t.configure(-42.0f, Source::Note, Pitch{}, false);
  EXPECT_TRUE(t.gate_open());
  EXPECT_FALSE(t.note_active());
  test::feed(t, test::sine(110.0, 48000.0, 48000, 0.5), sink);
  EXPECT_EQ(sink.calls.size(), 1u);
  // Silence (the gate closes), then the tone again: the fixed note starts.
  test::feed_silence(t, 24000, sink);
  EXPECT_FALSE(t.gate_open());
  test::feed(t, test::sine(110.0, 48000.0, 9600, 0.5), sink);
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[1].note, 29.0f);
}

// A tone at one note, then at another: the retune to the new note comes after the count of
// hops the rule needs, about one latency after the change.
TEST(TrackerSwitch, CountsOnRealAudioAt48k) {
  struct Row {
    double to;
    std::uint32_t needed;
  };
  for (const Row row : {Row{52.0, 8}, Row{33.0, 16}, Row{57.0, 40}, Row{48.0, 8}}) {
    SCOPED_TRACE(row.to);
    Tracker t(48000.0f);
    RecordingSink sink;
    const std::size_t half = 48000;
    std::vector<float> x = test::tone(Wave::Saw, test::hz_of_note(45.0), 48000.0, half);
    const auto second = test::tone(Wave::Saw, test::hz_of_note(row.to), 48000.0, half);
    x.insert(x.end(), second.begin(), second.end());
    std::uint32_t last_count = 0, count_before_retune = 0;
    for (const float v : x) {
      sink.now = t.clock();
      const std::size_t calls = sink.calls.size();
      t.process(v, sink);
      if (sink.calls.size() > calls && sink.calls.back().is_retune()) {
        count_before_retune = last_count;
      }
      last_count = t.follower().candidate().present ? t.follower().candidate().count : 0;
    }
    SCOPED_TRACE(sink.describe());
    const auto retunes = sink.retunes();
    ASSERT_EQ(retunes.size(), 2u);
    // The mean of the confirming readings, the first of which see the change inside the window.
    EXPECT_NEAR(retunes[1].note, row.to, 0.1);
    EXPECT_FALSE(retunes[1].glide);
    EXPECT_EQ(count_before_retune, row.needed - 1);
    // The change reaches the start of the window one latency later; then the count of hops.
    // Readings of the new period begin a few hops early while the change is inside the window
    // (an octave down earliest: the old tone also repeats at twice its period).
    const double expected = half + 3224.0 + (row.needed - 1) * 240.0;
    EXPECT_NEAR(static_cast<double>(retunes[1].time), expected, 6 * 240.0);
  }
}

TEST(TrackerReset, KeepsTheClockAndForgetsQueuedEvents) {
  Tracker t(48000.0f);
  t.configure(-42.0f, Source::MIDI, Pitch{}, false);
  RecordingSink sink;
  test::feed_silence(t, 100, sink);
  t.note_on(60);
  test::feed_silence(t, 100, sink);
  t.reset();
  EXPECT_EQ(t.clock(), 200u);
  EXPECT_EQ(t.queue().size(), 0u);
  test::feed_silence(t, 5000, sink);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_EQ(t.source(), Source::MIDI);  // options stay
  // A GateOpen falls due no earlier than one latency after the reset.
  t.configure(-42.0f, Source::Audio, Pitch{}, false);
  t.reset();
  const std::uint64_t at_reset = t.clock();
  test::feed(t, test::sine(220.0, 48000.0, 48000, 0.5), sink);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_GE(sink.calls[0].time, at_reset + t.latency());
  EXPECT_NEAR(sink.calls[0].note, 57.0f, 0.05f);
}

}  // namespace
}  // namespace dsp
