/*
 * Decides when a note starts, bends, switches or ends, from gate events, MIDI notes and one
 * analysis per hop. New notes and confirmed switches go through start, which sets the pitches and
 * flags together and retunes the sink; small drifts go through bend. After enough silent hops the
 * note ends but stays pending, so the next hop with sound restarts it without a new gate event.
 * Confidence moves by a fraction each hop and drives the confident flag.
 */
#include "common/dsp/note_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp {
namespace {

std::uint32_t round_hops(float v, std::uint32_t least) {
  const float r = std::round(v);  // half away from zero
  std::uint32_t n = 0;
  // The float constant is 2^32; converting a value that large to 32 bits would be undefined, so it
  // saturates first.
  if (r >= 4294967295.0f) {
    n = std::numeric_limits<std::uint32_t>::max();
  } else if (r > 0.0f) {  // NaN and negatives give 0
    n = static_cast<std::uint32_t>(r);
  }
  return std::max(n, least);
}

}  // namespace

HopCounts HopCounts::compute(std::uint64_t hop, float decimated_rate) {
  // At 48 kHz, 30 samples at 6000 Hz make 5 ms, so a switch takes 40 / 5 = 8 hops and an ending 20
  // / 5 = 4.
  const float ms = static_cast<float>(hop) / decimated_rate * 1000.0f;  // S
  HopCounts h;
  h.switch_hops = round_hops(40.0f / ms, 2);
  h.octave_down_hops = round_hops(80.0f / ms, 2);
  h.octave_up_hops = round_hops(200.0f / ms, 2);
  h.end_hops = round_hops(20.0f / ms, 1);
  return h;
}

void NoteFollower::start(float p, bool glide, PitchSink& sink) {
  held_pitch_ = p;
  smoothed_pitch_ = p;
  candidate_.present = false;
  note_active_ = true;
  unsure_ = false;
  confidence_ = 1.0f;
  confident_ = true;
  sink.retune(p, glide);
}

void NoteFollower::set_confidence(float c) {
  confidence_ = c;
  // Hysteresis: between 0.3 and 0.6 the flag keeps its last value, so confidence wavering around
  // one limit cannot toggle it.
  if (c < 0.3f && confident_) {
    confident_ = false;
  } else if (c > 0.6f && !confident_) {
    confident_ = true;
  }
}

void NoteFollower::become_uncertain() {
  note_active_ = true;
  unsure_ = true;
  confident_ = false;
  confidence_ = 0.0f;
}

// Leaves pending_ to the caller: gate_close clears it, while a silent ending in hop sets it. No
// sink call is made, and the pitches stay.
void NoteFollower::end_note() {
  silent_hops_ = 0;
  candidate_.present = false;
  note_active_ = false;
  unsure_ = false;
  confident_ = false;
}

void NoteFollower::gate_open(const Analysis& a, const TrackerOptions& options, PitchSink& sink) {
  if (options.source == Source::MIDI) return;
  pending_ = false;
  silent_hops_ = 0;
  if (options.source == Source::Note) {
    start(static_cast<float>(options.note), false, sink);
  } else if (a.is_detected()) {
    start(a.pitch, false, sink);
  } else {
    become_uncertain();
  }
}

void NoteFollower::gate_close() {
  end_note();
  pending_ = false;
}

void NoteFollower::note_on(std::uint8_t note, const TrackerOptions& options, PitchSink& sink) {
  if (options.source != Source::MIDI) return;
  const std::size_t at = held_.find(note);
  // A repeated note moves to the newest place instead of being held twice, so one note_off
  // releases it.
  if (at < held_.size()) held_.remove_at(at);
  // Taken before the push, so a glide needs another note still held.
  const bool others = !held_.empty();
  held_.push(note);  // drops the oldest when 16 are held
  start(static_cast<float>(note), options.glide && others, sink);
}

void NoteFollower::note_off(std::uint8_t note, const TrackerOptions& options, PitchSink& sink) {
  if (options.source != Source::MIDI) return;
  const std::size_t at = held_.find(note);
  if (at == held_.size()) return;
  const bool was_newest = at + 1 == held_.size();
  held_.remove_at(at);
  if (held_.empty()) {
    note_active_ = false;
    unsure_ = false;
    confident_ = false;
    silent_hops_ = 0;
    candidate_.present = false;
  } else if (was_newest) {
    // Falls back to the most recent note still held. Releasing an older one changes only the
    // stack.
    start(static_cast<float>(held_.newest()), options.glide, sink);
  }
}

void NoteFollower::hop(const Analysis& a, const TrackerOptions& options, PitchSink& sink) {
  if (a.is_silent()) {
    // While uncertain there is no pitch to end, so silence changes nothing.
    if (!note_active_ || unsure_) return;
    if (++silent_hops_ >= hops_.end_hops) {
      end_note();
      pending_ = true;
    } else {
      set_confidence(0.85f * confidence_);
    }
    return;
  }
  silent_hops_ = 0;
  if (pending_) {
    pending_ = false;
    if (options.source == Source::Note) {
      start(static_cast<float>(options.note), false, sink);
    } else if (a.is_detected()) {
      start(a.pitch, false, sink);
    } else {
      become_uncertain();
    }
  } else if (options.source == Source::Note) {
    // The fixed note only starts and stops.
  } else if (unsure_) {
    if (a.is_detected()) start(a.pitch, false, sink);
  } else if (a.is_unsure()) {
    // Slow decay: from 1, about 80 unsure hops bring confidence below 0.3. The candidate is kept
    // meanwhile.
    set_confidence(0.985f * confidence_);
  } else {
    switch_rules(a.pitch, options, sink);
  }
}

void NoteFollower::switch_rules(float p, const TrackerOptions& options, PitchSink& sink) {
  const float d = p - held_pitch_;
  if (std::fabs(d) < 0.7f) {  // the same note
    candidate_.present = false;
    set_confidence(confidence_ + (1.0f - confidence_) * 0.5f);
    if (options.bends) {
      held_pitch_ += 0.3f * d;
      sink.bend(held_pitch_);
    } else {
      smoothed_pitch_ += 0.2f * (p - smoothed_pitch_);
      // The held pitch moves only in steps of at least 0.25. With a steady reading 0.6 above, the
      // average has moved 0.12, 0.22, then 0.31, so the third hop bends.
      if (std::fabs(smoothed_pitch_ - held_pitch_) >= 0.25f) {
        held_pitch_ = smoothed_pitch_;
        sink.bend(held_pitch_);
      }
    }
    return;
  }

  // A d of -11.8 gives k = -1 and a remainder of 0.2: an octave down. A d of 7 also rounds to k =
  // 1, but is 5 away from 12, so it is an ordinary switch.
  const std::int32_t k = round_to_int(d / 12.0f);
  const bool octave = k != 0 && std::fabs(d - 12.0f * static_cast<float>(k)) < 0.7f;
  const bool upward_octave = octave && k > 0;

  if (options.bends) {
    // With bends, a second reading within 0.5 of the candidate is enough; the new note takes that
    // reading, not a mean.
    if (candidate_.present && std::fabs(candidate_.mean - p) < 0.5f) {
      start(p, options.glide, sink);
    } else {
      candidate_ = {true, p, p, p, 1};
      set_confidence(0.85f * confidence_);
    }
    return;
  }

  SwitchCandidate next{true, p, p, p, 1};
  if (candidate_.present) {
    const float low = std::min(candidate_.low, p);
    const float high = std::max(candidate_.high, p);
    // The whole run must stay within 0.5, so a slow slide cannot confirm: 40.0, 40.3, 40.6 spreads
    // 0.6 and restarts at 40.6 with count 1.
    if (high - low < 0.5f) {
      const std::uint32_t count = candidate_.count + 1;
      next = {true, candidate_.mean + (p - candidate_.mean) / static_cast<float>(count), low, high,
              count};
    }
  }
  // Judged by the current reading, so the required count can change while a candidate is running.
  const std::uint32_t needed = upward_octave ? hops_.octave_up_hops
                               : octave      ? hops_.octave_down_hops
                                             : hops_.switch_hops;
  if (next.count >= needed) {
    start(next.mean, options.glide, sink);
    return;
  }
  candidate_ = next;
  // An upward octave reading raises confidence in the held note while it waits; other candidates
  // wear it down.
  set_confidence(upward_octave ? confidence_ + (1.0f - confidence_) * 0.5f : 0.85f * confidence_);
}

void NoteFollower::clear() {
  silent_hops_ = 0;
  held_.clear();
  candidate_.present = false;
  note_active_ = false;
  unsure_ = false;
  pending_ = false;
  confident_ = false;
}

}  // namespace dsp
