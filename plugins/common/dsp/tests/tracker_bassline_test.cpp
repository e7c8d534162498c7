// A real musical case end to end: a synthesized bassline (legato notes, a slide, an octave jump,
// a decay into silence) fed sample by sample; the sink calls must follow the notes, with no
// spurious retune.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tests/tracker_harness.h"
#include "common/dsp/tracker.h"

namespace dsp {
namespace {

constexpr double kRate = 48000.0;

struct Segment {
  double start, end;    // seconds
  double from, to;      // MIDI notes: a slide when they differ
  bool decays = false;  // exponential decay (τ 80 ms) into silence
};

// 0.0 A1, 0.4 C2, 0.8 D2, 1.2 slide to E2 over 100 ms, 1.8 E3 (octave up), 2.3 G2, 2.8 G2
// decaying, 3.6 … 4.1 silence.
const std::vector<Segment> kLine = {
    {0.0, 0.4, 33, 33}, {0.4, 0.8, 36, 36}, {0.8, 1.2, 38, 38}, {1.2, 1.3, 38, 40},
    {1.3, 1.8, 40, 40}, {1.8, 2.3, 52, 52}, {2.3, 2.8, 43, 43}, {2.8, 3.6, 43, 43, true},
};
constexpr double kEnd = 4.1;

std::vector<float> bassline() {
  std::vector<float> out(static_cast<std::size_t>(kEnd * kRate), 0.0f);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const Segment* seg = nullptr;
    for (const auto& s : kLine) {
      if (t >= s.start && t < s.end) seg = &s;
    }
    if (seg == nullptr) continue;
    const double u = (t - seg->start) / (seg->end - seg->start);
    const double note = seg->from + (seg->to - seg->from) * u;
    const double hz = test::hz_of_note(note);
    phase += 2.0 * std::numbers::pi * hz / kRate;
    double amp = 0.5 * std::min(1.0, t / 0.005);  // 5 ms attack at the very start
    if (seg->decays) amp *= std::exp(-(t - seg->start) / 0.08);
    out[i] = static_cast<float>(amp * test::wave_sample(test::Wave::Bass, phase, hz, kRate));
  }
  return out;
}

TEST(Bassline, TheSinkCallsFollowTheNotes) {
  Tracker t(static_cast<float>(kRate));
  t.configure(-42.0f, Source::Audio, Pitch{}, /*glide=*/true);
  test::RecordingSink sink;
  test::feed(t, bassline(), sink);

  std::printf("sink calls (clock, note; the audio is %llu samples behind):\n%s",
              static_cast<unsigned long long>(t.latency()), sink.describe().c_str());
  const auto retunes = sink.retunes();
  // One retune per note: the start (a jump), then every change (gliding, since glide is set).
  // The slide is not a change of note: each reading on it is within 0.7 of the held note, which
  // the smoothed pitch drags along with bends, so the note arrives at E2 by bends alone.
  const std::vector<double> notes = {33, 36, 38, 52, 43};
  const std::vector<double> starts = {0.0, 0.4, 0.8, 1.8, 2.3};
  const std::vector<double> ends = {0.4, 0.8, 1.2, 2.3, 3.6};
  ASSERT_EQ(retunes.size(), notes.size()) << sink.describe();
  for (std::size_t k = 0; k < notes.size(); ++k) {
    SCOPED_TRACE(notes[k]);
    EXPECT_NEAR(retunes[k].note, notes[k], 0.15);
    EXPECT_EQ(retunes[k].glide, k > 0);
    // Each retune lands after the note reaches the tracker's window (one latency after it
    // starts in the input, less a few hops while the change is inside the window) and before
    // the note ends.
    const double at = static_cast<double>(retunes[k].time - t.latency()) / kRate;
    EXPECT_GT(at, starts[k] - 0.03) << at;
    EXPECT_LT(at, ends[k]) << at;
  }
  // Bends only on the slide, rising from D2 to E2 and ending on E2.
  float previous = 38.0f;
  std::size_t bends = 0;
  for (const auto& c : sink.calls) {
    if (c.is_retune()) continue;
    ++bends;
    EXPECT_GT(c.note, previous) << c.describe();
    EXPECT_LE(c.note, 40.1f) << c.describe();
    previous = c.note;
    const double at = static_cast<double>(c.time - t.latency()) / kRate;
    EXPECT_GT(at, 1.15) << c.describe();
    EXPECT_LT(at, 1.5) << c.describe();
  }
  EXPECT_GE(bends, 3u);
  EXPECT_NEAR(previous, 40.0f, 0.1f);
  // The decay ends the note without a call; the followed pitch stays at G2.
  EXPECT_FALSE(t.note_active());
  EXPECT_FALSE(t.gate_open());
  EXPECT_NEAR(t.follower().held_pitch(), 43.0f, 0.15f);
}

}  // namespace
}  // namespace dsp
