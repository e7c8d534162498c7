/*
 * Turns the demo score into mono audio and into the matching list of MIDI notes. synthesize()
 * sorts the notes into on and off events, then walks the samples, letting the events choose which
 * note is held while a smoothed pitch, level and brightness drive a band-limited sawtooth through
 * a low-pass. midi_notes() places the same starts and ends on the tick grid. Both paths keep
 * overlapping notes overlapped, which is what makes a slide possible.
 */
#include "demo/bassline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/dsp/testing/test_signals.h"

namespace demo {
namespace {

constexpr double kAttackSeconds = 0.004;
constexpr double kReleaseSeconds = 0.04;
constexpr double kGlideSeconds = 0.03;  // time constant: a slide takes about 100 ms
constexpr double kHeldDecaySeconds = 0.5;
constexpr double kHeldSustain = 0.6;
constexpr double kTailSeconds = 1.0;

// Share of the remaining distance that a one-pole smoother covers per sample. For 0.004 s that is
// 1 - exp(-1/192), about 0.0052, so after 192 samples some 37% of the distance is left.
double coefficient(double seconds) {
  return 1.0 - std::exp(-1.0 / (seconds * kSampleRate));
}

// PolyBLEP correction that takes the aliasing edge off a naive sawtooth.
double poly_blep(double phase, double step) {
  // With the correction subtracted, the saw meets itself at the wrap: at phase 0 the naive -1
  // becomes 0, and just below phase 1 the naive +1 also becomes 0.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

struct Event {
  int64_t sample;
  bool on;
  // Points into the vector given to events_of(), so that vector must outlive the events;
  // synthesize() also compares these addresses to tell notes apart.
  const ScoreNote* note;
};

std::vector<Event> events_of(const std::vector<ScoreNote>& notes) {
  std::vector<Event> events;
  for (const ScoreNote& n : notes) {
    events.push_back({std::llround(n.start * kSampleRate), true, &n});
    events.push_back({std::llround((n.start + n.length) * kSampleRate), false, &n});
  }
  // Stability matters at equal samples: an earlier note's off was pushed before the next note's on
  // and so stays ahead of it.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.sample < b.sample; });
  return events;
}

}  // namespace

const std::vector<ScoreNote>& score() {
  static const std::vector<ScoreNote> kScore{
      {0.00, 0.45, 28, 115, false, 0},    // E1, loud
      {0.50, 0.20, 28, 45, false, 0},     // E1, a soft ghost note
      {0.75, 0.70, 31, 90, false, 0},     // G1
      {1.50, 0.55, 33, 100, false, 0},    // A1, held into the slide
      {2.00, 0.75, 36, 100, true, 0},     // slide up to C2
      {3.00, 0.45, 33, 70, false, 0},     // A1
      {3.50, 0.45, 45, 125, false, 0},    // A2: the octave jump, loudest
      {4.00, 0.45, 33, 55, false, 0},     // A1, soft
      {4.50, 0.45, 26, 40, false, 0},     // D1, softest
      {5.00, 2.50, 28, 120, false, 0.6},  // E1, decays into silence
  };
  return kScore;
}

// The last entry must also be the one that ends last. Here 5.0 + 2.5 + 1.0 gives 8.5 s, or 408000
// frames.
double score_seconds() {
  const ScoreNote& last = score().back();
  return last.start + last.length + kTailSeconds;
}

std::vector<float> synthesize(const std::vector<ScoreNote>& notes) {
  const auto frames = static_cast<size_t>(std::ceil(score_seconds() * kSampleRate));
  std::vector<float> out(frames, 0.0f);
  const std::vector<Event> events = events_of(notes);
  size_t next = 0;
  const ScoreNote* held = nullptr;
  double key = 0, target_key = 0, phase = 0, level = 0, brightness = 0, filtered = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (; next < events.size() && events[next].sample <= static_cast<int64_t>(i); ++next) {
      const Event& e = events[next];
      if (e.on) {
        target_key = e.note->key;
        // A slide only glides while a note is still held; otherwise it starts on pitch like a
        // plain note. A real slide keeps the running key and brightness, so it has no new attack
        // in its tone.
        if (!(e.note->slide && held != nullptr)) {
          key = target_key;
          brightness = 1.0;
        }
        held = e.note;
      } else if (held == e.note) {
        held = nullptr;  // an off for a note already slid away from changes nothing
      }
    }
    // The glide runs in key numbers, not hertz. From 33 to 36 it has reached about 34.9 after 30
    // ms.
    key += (target_key - key) * coefficient(kGlideSeconds);
    double goal = 0, rate = coefficient(kReleaseSeconds);
    if (held != nullptr) {
      // Squaring widens the dynamics: velocity 115 peaks near 0.66, velocity 45 near 0.10.
      const double peak = std::pow(held->velocity / 127.0, 2.0) * 0.8;
      const double since_start = static_cast<double>(i) / kSampleRate - held->start;
      const double decay = held->decay_seconds > 0 ? held->decay_seconds : kHeldDecaySeconds;
      const double floor = held->decay_seconds > 0 ? 0.0 : kHeldSustain;
      // With decay_seconds at 0 the goal still sinks from the peak to 60% of it. With 0.6 the
      // floor is zero, and after 2.5 s about 1.6% of the peak remains.
      goal = peak * (floor + (1.0 - floor) * std::exp(-since_start / decay));
      // The first 12 ms rise at the attack rate; after that a quicker 2 ms constant keeps the
      // level close to the decaying goal.
      rate = since_start < 3 * kAttackSeconds ? coefficient(kAttackSeconds) : coefficient(0.002);
    }
    level += (goal - level) * rate;
    brightness *= 1.0 - coefficient(0.25);

    const double hz = dsp::test::hz_of_note(key);
    const double step = hz / kSampleRate;
    const double saw = 2.0 * phase - 1.0 - poly_blep(phase, step);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    // A low-pass that tracks the note and opens at each attack: harmonics stay, edges soften.
    const double cutoff = std::min(hz * (6.0 + 30.0 * brightness), 0.45 * kSampleRate);
    // The cutoff falls from 36 to 6 times the pitch as brightness fades, so at 55 Hz it moves from
    // 1980 Hz toward 330 Hz.
    filtered += (saw - filtered) * (1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / kSampleRate));
    out[i] = static_cast<float>(filtered * level);
  }
  return out;
}

std::vector<render::MidiNote> midi_notes(const std::vector<ScoreNote>& notes) {
  constexpr double kTicksPerSecond = kTicksPerQuarter * 1e6 / kMicrosPerQuarter;
  std::vector<render::MidiNote> midi;
  for (const ScoreNote& n : notes) {
    const auto on = static_cast<uint64_t>(std::llround(n.start * kTicksPerSecond));
    const auto off = static_cast<uint64_t>(std::llround((n.start + n.length) * kTicksPerSecond));
    midi.push_back({on, true, 0, n.key, n.velocity});
    midi.push_back({off, false, 0, n.key, 0});
  }
  // The slide's on at tick 1920 comes before the previous note's off at 1968, so the overlap
  // survives in the MIDI data.
  std::stable_sort(
      midi.begin(), midi.end(),
      [](const render::MidiNote& a, const render::MidiNote& b) { return a.tick < b.tick; });
  return midi;
}

}  // namespace demo
