/*
 * Each input sample is cleaned, filtered and fed to both a level gate and a decimating front end,
 * while gate and MIDI events wait in one queue stamped with the sample clock. When the front end
 * completes a hop and a note is active or pending, the follower receives a fresh reading. Queued
 * events reach the same follower one latency later, so both paths meet there and it alone calls
 * the sink. The clock advances last in each process call, which is what keeps the event times
 * exact.
 */
#include "common/dsp/tracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/dsp/portable_math.h"

namespace dsp {
namespace {

constexpr float kInputLimit = 1e5f;    // +100 dBFS
constexpr float kInputFloor = 1e-20f;  // −400 dBFS: keeps every filter product a normal float

// Non-finite input becomes 0, finite input is limited to ±kInputLimit, and input below
// kInputFloor in magnitude becomes 0.
float sanitise(float x) {
  // This test has to come before the clamp, because std::clamp hands a NaN back unchanged.
  if (!std::isfinite(x)) return 0.0f;
  const float limited = std::clamp(x, -kInputLimit, kInputLimit);
  return std::fabs(limited) < kInputFloor ? 0.0f : limited;
}

// Compares representations, so a NaN equals itself, which == would deny, while +0 and −0 differ.
bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The window and detector are sized from front_.sizes(), so front_ must stay declared before them
// in the class. The release factor gives a 30 ms time constant: at 48 kHz it is exp(−1/1440) per
// sample.
Tracker::Tracker(float sample_rate, const TrackerConfig& config, Isa isa)
    : front_(clamp_tracker_rate(sample_rate), config.sanitised()),
      window_(front_.sizes().window, 0.0f),
      yin_(front_.sizes().longest_lag + 4, isa),
      config_(config.sanitised()),
      latency_(front_.sizes().latency),
      hold_samples_(saturate_u64(std::floor(0.020f * clamp_tracker_rate(sample_rate)))),
      sample_rate_(clamp_tracker_rate(sample_rate)),
      release_(portable::exp(-1.0f / (0.030f * clamp_tracker_rate(sample_rate)))),
      follower_(HopCounts::compute(front_.sizes().hop, front_.sizes().decimated_rate)) {
  set_gate_level(options_.gate_db);
}

void Tracker::set_gate_level(float gate_db) {
  gate_db_set_ = gate_db;
  gate_ = GateLevel::of(gate_db);
}

void Tracker::configure(float gate_db, Source source, const Pitch& pitch, bool glide) {
  // Events queued under the old source would otherwise be applied under the new one.
  if (source != options_.source) {
    follower_.clear();
    queue_.clear();
  }
  options_.source = source;
  options_.gate_db = gate_db;
  options_.note = pitch.note;
  options_.scale = pitch.scale;
  options_.bends = pitch.bends;
  options_.glide = glide;
  if (!same_bits(gate_db, gate_db_set_)) set_gate_level(gate_db);
}

void Tracker::note_on(std::uint8_t note) {
  queue_.push({clock_, EventKind::NoteOn, std::min<std::uint8_t>(note, 127)});
}

void Tracker::note_off(std::uint8_t note) {
  queue_.push({clock_, EventKind::NoteOff, std::min<std::uint8_t>(note, 127)});
}

void Tracker::process(float x, PitchSink& sink) {
  const float y = front_.filter(sanitise(x));
  const bool midi = options_.source == Source::MIDI;
  if (!midi) run_gate(y);
  // The push stands first in the condition so that short-circuiting can't skip it: the window
  // keeps filling under MIDI and between notes.
  if (front_.push(y) && !midi && (follower_.note_active() || follower_.pending())) {
    if (options_.source == Source::Note) {
      // The fixed note only needs the level check: Detected and Unsure act alike for it.
      const bool silent = gate_.silence_power > front_.oldest_hop_power();
      follower_.hop(silent ? Analysis::silent() : Analysis::unsure(), options_, sink);
    } else {
      follower_.hop(analyse(), options_, sink);
    }
  }
  // Event times never exceed the clock, so the unsigned subtraction can't wrap. The loop applies
  // several events due on the same sample in queue order.
  while (!queue_.empty() && clock_ - queue_.front().time >= latency_) {
    const TrackerEvent event = queue_.front();
    queue_.pop();
    apply(event, sink);
  }
  ++clock_;
}

void Tracker::run_gate(float y) {
  const float magnitude = std::fabs(y);
  // Attack is immediate, release exponential.
  envelope_ = magnitude > envelope_ ? magnitude : envelope_ * release_;
  if (envelope_ < 1e-30f) envelope_ = 0.0f;  // far below the 1e-9 floor; no denormal decay
  const float level = std::max(envelope_, kLevelFloor);
  if (level > gate_.open_above) {
    gate_hold_ = hold_samples_;
    if (!gate_open_) {
      gate_open_ = true;
      queue_.push({clock_, EventKind::GateOpen, 0});
    }
  } else if (level < gate_.close_below && gate_open_) {
    // The hold is refilled only above the opening level. Between the thresholds it neither refills
    // nor runs down, so separate dips below the closing level add up.
    if (gate_hold_ > 0) {
      --gate_hold_;
    } else {
      gate_open_ = false;
      queue_.push({clock_, EventKind::GateClose, 0});
    }
  }
}

void Tracker::apply(const TrackerEvent& event, PitchSink& sink) {
  switch (event.kind) {
    case EventKind::GateOpen:
      if (options_.source == Source::Audio) {
        follower_.gate_open(analyse(), options_, sink);
      } else if (options_.source == Source::Note) {
        follower_.gate_open(Analysis::detected(options_.note), options_, sink);
      }
      break;
    case EventKind::GateClose:
      if (options_.source != Source::MIDI) follower_.gate_close();
      break;
    case EventKind::NoteOn:
      follower_.note_on(event.note, options_, sink);
      break;
    case EventKind::NoteOff:
      follower_.note_off(event.note, options_, sink);
      break;
  }
}

Analysis Tracker::analyse() {
  front_.copy_window(window_);
  const FrontEndSizes& s = front_.sizes();

  // Level check on the oldest hop, the moment being decided.
  const std::uint64_t count = std::min(s.window, s.hop);
  float sum = 0.0f;
  for (std::uint64_t j = 0; j < count; ++j) sum += window_[j] * window_[j];
  if (gate_.silence_power > sum / static_cast<float>(count)) return Analysis::silent();

  const auto found = yin_.detect(window_, s.decimated_rate, config_.min_hz, config_.max_hz);
  // Written as a negated >= so that a NaN confidence also ends as Unsure.
  if (!found || !(found->confidence >= 0.5f)) return Analysis::unsure();
  float p = hz_to_note(found->frequency);
  if (!std::isfinite(found->frequency) || !std::isfinite(p)) return Analysis::unsure();
  if (options_.scale != Scale::Off) p = options_.scale.snap(p, options_.note);
  return Analysis::detected(p);
}

void Tracker::reset() {
  front_.reset();
  std::fill(window_.begin(), window_.end(), 0.0f);
  yin_.clear();
  queue_.clear();
  gate_hold_ = 0;
  envelope_ = 0.0f;
  // A sound still playing after the reset reopens the gate and queues a new GateOpen at the
  // current clock.
  gate_open_ = false;
  follower_.clear();
}

}  // namespace dsp
