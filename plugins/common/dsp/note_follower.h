// The note decisions of the Tracker: its state flags, pitches, confidence, switch candidate and
// held MIDI notes, and the rules that change them on a due event or an analysed hop. Every change
// of the followed pitch is one call on the PitchSink.
//
// States: Idle (nothing active), Tracking (note_active, not unsure), Uncertain (note_active and
// unsure), Waiting (pending). The gate flag itself belongs to the Tracker.
// [audio thread; fixed size, never allocates]
#pragma once

#include <cstdint>

#include "common/dsp/analysis.h"
#include "common/dsp/note_stack.h"
#include "common/dsp/pitch.h"
#include "common/dsp/pitch_sink.h"

namespace dsp {

// The tracker options set by Tracker::configure.
struct TrackerOptions {
  float gate_db = -42.0f;         // gate level, dB
  std::uint8_t note = 29;         // fixed note of the Note source, key-lock root (F1)
  Scale scale = Scale::Off;       // key lock
  Source source = Source::Audio;  // where the pitch comes from
  bool glide = false;             // switches glide (the engine's smooth > 0)
  bool bends = false;             // follow bends
};

// Hop counts fixed at construction, from the hop length S in ms (rounded half away from zero):
// switch max(2, round(40/S)), octave down max(2, round(80/S)), octave up max(2, round(200/S)),
// end max(1, round(20/S)). At 48 kHz 8, 16, 40, 4; at 44.1 kHz 8, 16, 41, 4.
struct HopCounts {
  std::uint32_t switch_hops = 8;
  std::uint32_t octave_down_hops = 16;
  std::uint32_t octave_up_hops = 40;
  std::uint32_t end_hops = 4;

  static HopCounts compute(std::uint64_t hop, float decimated_rate);
};

// A pitch that differs from the held note and has not yet been confirmed.
struct SwitchCandidate {
  bool present = false;
  float mean = 0.0f;
  float low = 0.0f;         // lowest reading since the candidate began
  float high = 0.0f;        // highest reading
  std::uint32_t count = 0;  // hops
};

class NoteFollower {
 public:
  explicit NoteFollower(const HopCounts& hops) : hops_(hops) {}

  // A GateOpen falls due (not for MIDI). For Audio `a` is the analysis of the window; for Note it
  // is ignored and the fixed note starts.
  void gate_open(const Analysis& a, const TrackerOptions& options, PitchSink& sink);
  // A GateClose falls due (not for MIDI): back to Idle, no sink call.
  void gate_close();
  // A NoteOn or NoteOff falls due while the source is MIDI.
  void note_on(std::uint8_t note, const TrackerOptions& options, PitchSink& sink);
  void note_off(std::uint8_t note, const TrackerOptions& options, PitchSink& sink);
  // The analysis of one hop (Audio or Note, while note_active or pending).
  void hop(const Analysis& a, const TrackerOptions& options, PitchSink& sink);

  // Clears the note state (a source change, Tracker::reset): silent hops, held notes, candidate
  // and the four flags. The pitches and the confidence stay.
  void clear();

  bool note_active() const { return note_active_; }
  bool unsure() const { return unsure_; }
  bool pending() const { return pending_; }
  bool confident() const { return confident_; }
  float held_pitch() const { return held_pitch_; }
  float smoothed_pitch() const { return smoothed_pitch_; }
  float confidence() const { return confidence_; }
  std::uint32_t silent_hops() const { return silent_hops_; }
  const SwitchCandidate& candidate() const { return candidate_; }
  const NoteStack& held() const { return held_; }
  const HopCounts& hop_counts() const { return hops_; }

 private:
  void start(float p, bool glide, PitchSink& sink);
  void set_confidence(float c);
  void become_uncertain();
  void end_note();
  void switch_rules(float p, const TrackerOptions& options, PitchSink& sink);

  HopCounts hops_;
  NoteStack held_;
  SwitchCandidate candidate_;
  std::uint32_t silent_hops_ = 0;
  float held_pitch_ = 0.0f;      // the note being followed
  float smoothed_pitch_ = 0.0f;  // a slow average of the detected pitch
  float confidence_ = 0.0f;      // 0 … 1
  bool note_active_ = false;
  bool unsure_ = false;
  bool pending_ = false;
  bool confident_ = false;
};

}  // namespace dsp
