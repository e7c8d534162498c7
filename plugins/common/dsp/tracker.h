// The note tracker: turns the mono input and the MIDI notes sent to the plug-in into one followed
// note, reported as retune and bend calls on a PitchSink.
//
// Per input sample (Tracker::process): pre-filter, gate (peak envelope with 20 ms hold and 6 dB
// hysteresis), decimation, and every hop of about 5 ms an analysis of the latest window by YIN;
// gate and MIDI events fall due exactly `latency` samples after they were queued, when the
// analysis window begins at the moment of the event. The engine delays its audio by the same
// latency, so every decision lands in step with the sound it belongs to.
//
// Robustness: a non-finite input sample is taken as 0, a finite one
// is limited to ±1e5 (+100 dBFS) and one below 1e-20 (−400 dBFS) taken as 0, so no state of the
// tracker can ever become non-finite and no pitch given to the sink is ever non-finite
// (a plain pre-filter would keep one NaN until reset); filter states and the envelope below 1e-30
// are flushed to 0, so silence never leaves denormals behind.
//
// [audio thread only; all memory is allocated by the constructor, nothing after it allocates]
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/dsp/analysis.h"
#include "common/dsp/event_queue.h"
#include "common/dsp/front_end.h"
#include "common/dsp/gate_level.h"
#include "common/dsp/isa.h"
#include "common/dsp/note_follower.h"
#include "common/dsp/pitch.h"
#include "common/dsp/pitch_sink.h"
#include "common/dsp/tracker_config.h"
#include "common/dsp/yin.h"

namespace dsp {

class Tracker {
 public:
  // Sizes and allocates everything. Valid for 8000 … 768000 Hz; a rate outside (or NaN) is
  // clamped into that range first (see clamp_tracker_rate), a config field that is not finite
  // and positive takes its default (TrackerConfig::sanitised). `isa` (supported by the
  // processor) only changes the speed: every instruction set gives the same decisions.
  explicit Tracker(float sample_rate, const TrackerConfig& config = kDefaultTrackerConfig,
                   Isa isa = Isa::Default);

  // N × D input samples, about 67 ms: 3224 at 48 kHz, 2961 at 44.1 kHz.
  std::uint64_t latency() const { return latency_; }

  // Stores the options. A change of source first clears the note state (silent hops, held
  // notes, queue, candidate, and note_active, unsure, pending, confident); the gate flag, the
  // envelope, the gate hold, the pitches and the confidence stay.
  void configure(float gate_db, Source source, const Pitch& pitch, bool glide);

  // Queue a NoteOn / NoteOff at the current clock; notes above 127 are queued as 127. Call just
  // before the process call of the sample the event is timed at. Ignored when due unless the
  // source is MIDI.
  void note_on(std::uint8_t note);
  void note_off(std::uint8_t note);

  // One input sample, the mono sum of the engine's input.
  void process(float x, PitchSink& sink);

  // Clears the filters, ring, phases, gate, envelope, queue, held notes, candidate and the five
  // flags. Keeps the clock, the queue head, the ring write position, the options, the pitches
  // and the confidence.
  void reset();

  // The analysis of the current window: level check on its oldest hop, YIN over all of it, key
  // lock. Writes only the window and the detector's buffer.
  Analysis analyse();

  // Read-only state for the telemetry.
  bool note_active() const { return follower_.note_active(); }
  bool confident() const { return follower_.confident(); }
  Source source() const { return options_.source; }

  // Read-only state for tests and diagnostics.
  bool gate_open() const { return gate_open_; }
  std::uint64_t clock() const { return clock_; }
  std::uint64_t gate_hold() const { return gate_hold_; }
  float envelope() const { return envelope_; }
  float release() const { return release_; }
  float sample_rate() const { return sample_rate_; }
  const TrackerConfig& config() const { return config_; }
  const TrackerOptions& options() const { return options_; }
  const FrontEndSizes& sizes() const { return front_.sizes(); }
  const FrontEnd& front_end() const { return front_; }
  const NoteFollower& follower() const { return follower_; }
  const EventQueue& queue() const { return queue_; }
  const Yin& detector() const { return yin_; }
  std::span<const float> window() const { return window_; }

 private:
  void run_gate(float y);
  void apply(const TrackerEvent& event, PitchSink& sink);
  void set_gate_level(float gate_db);

  // Front end and detector.
  FrontEnd front_;
  std::vector<float> window_;
  Yin yin_;
  EventQueue queue_;
  TrackerConfig config_;
  std::uint64_t latency_ = 0;
  std::uint64_t gate_hold_ = 0;
  std::uint64_t hold_samples_ = 0;  // floor(0.020 × sample rate)
  std::uint64_t clock_ = 0;
  TrackerOptions options_;
  float sample_rate_ = 0.0f;
  float envelope_ = 0.0f;
  float release_ = 0.0f;
  GateLevel gate_;
  float gate_db_set_ = 0.0f;  // the gate_db `gate_` was computed for
  NoteFollower follower_;
  bool gate_open_ = false;
};

}  // namespace dsp
