// The effect on musical material: a bass line through the whole engine, with each pitch source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/dsp/pitch.h"
#include "common/dsp/testing/test_signals.h"
#include "framework/plugin/fpu_guard.h"
#include "tessork/core/engine.h"

namespace tessork {
namespace {

constexpr double kFs = 48000.0;

enum class Context { AfterSilence, NewNote, OctaveUp, OctaveDown, AfterSlide };

struct Phrase {
  dsp::test::BassNote note;
  Context context;
  bool steady;
};

// B0 (30.9 Hz) to G4 (392 Hz): silence, new notes while another sounds, octave jumps both ways,
// a slide, loud and quiet notes, and a decay into silence.
const std::vector<Phrase>& phrases() {
  static const std::vector<Phrase> kPhrases = {
      {{0.3, 0.7, 23.0f, 23.0f, 0.8f}, Context::AfterSilence, true},
      {{1.0, 0.6, 28.0f, 28.0f, 0.8f}, Context::NewNote, true},
      {{1.6, 0.6, 40.0f, 40.0f, 0.8f}, Context::OctaveUp, true},
      {{2.2, 0.6, 28.0f, 28.0f, 0.08f}, Context::OctaveDown, true},
      {{2.8, 0.5, 33.0f, 36.0f, 0.8f}, Context::NewNote, false},
      {{3.3, 0.6, 36.0f, 36.0f, 0.8f}, Context::AfterSlide, true},
      {{4.2, 0.6, 67.0f, 67.0f, 0.5f}, Context::AfterSilence, true},
      {{4.8, 0.6, 59.0f, 59.0f, 0.08f}, Context::NewNote, true},
      {{5.4, 1.0, 45.0f, 45.0f, 0.8f, 0.25}, Context::NewNote, true},
  };
  return kPhrases;
}

const char* context_name(Context c) {
  switch (c) {
    case Context::AfterSilence:
      return "after silence";
    case Context::NewNote:
      return "new note";
    case Context::OctaveUp:
      return "octave up";
    case Context::OctaveDown:
      return "octave down";
    case Context::AfterSlide:
      return "after slide";
  }
  return "";
}

// The latest settle time the note-switching rules allow, in ms after the note leaves the delay.
double allowed_settle_ms(Context c) {
  switch (c) {
    // A jump: the band pitch glides with 2 ms from the last pitch, or lands at once on the first.
    case Context::AfterSilence:
      return 15.0;
    case Context::AfterSlide:
      return 15.0;
    case Context::NewNote:
      return 60.0;
    case Context::OctaveDown:
      return 110.0;
    case Context::OctaveUp:
      return 230.0;
  }
  return 0.0;
}

struct Recording {
  std::vector<float> output;
  std::vector<float> band_note;  // per frame, as a MIDI number (NaN before any pitch)
  std::vector<std::array<float, 4>> gains;
};

Recording run(const dsp::test::Bassline& line, const Settings& settings, bool send_notes) {
  auto created = Engine::create(static_cast<float>(kFs), 1);
  Engine engine = std::move(created).value();
  EXPECT_TRUE(engine.apply(settings));
  const fw::FpuGuard guard;
  Recording r;
  std::size_t next = 0;
  for (std::size_t i = 0; i < line.samples.size(); ++i) {
    for (; send_notes && next < line.events.size() && line.events[next].frame <= i; ++next) {
      const auto& e = line.events[next];
      e.on ? engine.note_on(e.note) : engine.note_off(e.note);
    }
    r.output.push_back(engine.process({line.samples[i], 0.0f}).left);
    const Telemetry t = engine.telemetry();
    r.band_note.push_back(t.band_pitch > 0.0f ? dsp::hz_to_note(t.band_pitch) : NAN);
    r.gains.push_back(t.gains);
  }
  return r;
}

dsp::test::Bassline bassline() {
  std::vector<dsp::test::BassNote> notes;
  for (const auto& p : phrases()) notes.push_back(p.note);
  return dsp::test::synthesize(notes, kFs, 7.0);
}

// Frames from the note's arrival at the output (its start plus the latency) until the band
// pitch is within `tolerance` semitones and stays there to the note's end; -1 when it never
// settles.
long settle_frames(const Recording& r, const Phrase& p, std::uint32_t latency, float tolerance) {
  const auto begin = static_cast<std::size_t>(p.note.start_s * kFs) + latency;
  const auto end = static_cast<std::size_t>((p.note.start_s + p.note.length_s) * kFs) + latency;
  long settled = -1;
  for (std::size_t i = begin; i < end; ++i) {
    const bool on_note = std::fabs(r.band_note[i] - p.note.note) < tolerance;
    if (on_note && settled < 0) settled = static_cast<long>(i - begin);
    if (!on_note) settled = -1;
  }
  return settled;
}

TEST(EngineMaterial, BandPitchSettlesOnEverySteadyNote) {
  const dsp::test::Bassline line = bassline();
  struct SourceRow {
    const char* name;
    Source source;
    bool send_notes;
  };
  const std::array<SourceRow, 2> kSources = {
      {{"Audio", Source::Audio, false}, {"MIDI", Source::MIDI, true}}};
  std::printf("%-6s %-6s %-14s %10s %10s\n", "source", "note", "context", "settle ms", "allowed");
  for (const auto& source : kSources) {
    Settings s;
    s.source = source.source;
    const Recording r = run(line, s, source.send_notes);
    for (const auto& p : phrases()) {
      if (!p.steady) continue;
      SCOPED_TRACE(std::string(source.name) + " " +
                   dsp::note_name(static_cast<std::uint8_t>(p.note.note)));
      // Without Follow bends a detected slide moves the held note only in steps of 0.25 semitone
      // or more, so at the end of a slide the note may rest up to that far from the played pitch.
      const bool slide_end = source.source == Source::Audio && p.context == Context::AfterSlide;
      const long frames = settle_frames(r, p, 3224, slide_end ? 0.25f : 0.1f);
      const double ms = frames < 0 ? -1.0 : static_cast<double>(frames) * 1000.0 / kFs;
      // A MIDI note is known at its event: every note is a jump with the 2 ms band glide.
      const double allowed = source.source == Source::MIDI ? 15.0 : allowed_settle_ms(p.context);
      std::printf("%-6s %-6s %-14s %10.1f %10.1f\n", source.name,
                  dsp::note_name(static_cast<std::uint8_t>(p.note.note)).c_str(),
                  context_name(p.context), ms, allowed);
      EXPECT_GE(frames, 0);
      EXPECT_LE(ms, allowed);
    }
  }
}

TEST(EngineMaterial, NoteSourceHoldsTheFixedNote) {
  const dsp::test::Bassline line = bassline();
  Settings s;
  s.source = Source::Note;
  s.pitch.note = 40;
  const Recording r = run(line, s, false);
  // The gate opens once the 5 ms fade-in of the first note has crossed it.
  const auto first_note = static_cast<std::size_t>(0.31 * kFs) + 3224;
  for (std::size_t i = first_note; i < r.band_note.size(); ++i)
    ASSERT_NEAR(r.band_note[i], 40.0f, 1e-3f) << i;
}

double rms_db(const std::vector<float>& x, double from_s, double to_s, std::uint32_t latency) {
  const auto from = static_cast<std::size_t>(from_s * kFs) + latency;
  const auto to = static_cast<std::size_t>(to_s * kFs) + latency;
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += double{x[i]} * x[i];
  return 10.0 * std::log10(sum / static_cast<double>(to - from) + 1e-20);
}

TEST(EngineMaterial, DepthShrinksTheGapBetweenQuietAndLoudNotes) {
  const dsp::test::Bassline line = bassline();
  double gap_at_zero = 0.0;
  std::printf("%-6s %10s %10s %8s\n", "depth", "loud dB", "quiet dB", "gap dB");
  for (const float depth : {0.0f, 50.0f, 100.0f}) {
    Settings s;
    s.depth = depth;
    const Recording r = run(line, s, false);
    // E1 loud (1.0 … 1.6 s) and E1 quiet (2.2 … 2.8 s), their steady middles.
    const double loud = rms_db(r.output, 1.2, 1.55, 3224);
    const double quiet = rms_db(r.output, 2.45, 2.75, 3224);
    std::printf("%-6.0f %10.1f %10.1f %8.1f\n", depth, loud, quiet, loud - quiet);
    if (depth == 0.0f) {
      gap_at_zero = loud - quiet;
      EXPECT_NEAR(gap_at_zero, 20.0, 1.0);  // 0.8 against 0.08
    } else {
      EXPECT_LT(loud - quiet, gap_at_zero - (depth == 100.0f ? 8.0 : 3.0));
    }
  }
}

TEST(EngineMaterial, UpwardAndDownwardAmountsLimitTheGainLaw) {
  const dsp::test::Bassline line = bassline();
  struct Row {
    const char* name;
    float upward, downward;
    bool lifts, cuts;
  };
  const std::array<Row, 3> kRows = {{{"both", 100.0f, 100.0f, true, true},
                                     {"upward 0", 0.0f, 100.0f, false, true},
                                     {"downward 0", 100.0f, 0.0f, true, false}}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    Settings s;
    s.upward = row.upward;
    s.downward = row.downward;
    const Recording r = run(line, s, false);
    float most_lift = 0.0f, most_cut = 0.0f;
    for (const auto& gains : r.gains) {
      for (const float g : gains) {
        most_lift = std::max(most_lift, g);
        most_cut = std::min(most_cut, g);
      }
    }
    EXPECT_EQ(most_lift > 1.0f, row.lifts) << most_lift;
    EXPECT_EQ(most_cut < -1.0f, row.cuts) << most_cut;
    if (!row.lifts) {
      EXPECT_EQ(most_lift, 0.0f);
    }
    if (!row.cuts) {
      EXPECT_EQ(most_cut, 0.0f);
    }
  }
}

}  // namespace
}  // namespace tessork
