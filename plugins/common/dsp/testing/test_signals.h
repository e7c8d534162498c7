// Test material for the tests, the benchmarks and the demo generator: tones, seeded noise, a
// synthesized bass line with its note events, and the measurements the tests take of them.
// Header-only, standard library and dsp headers only, so that tools which must not link the
// engine can include it too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "common/dsp/pitch.h"

namespace dsp::test {

inline std::vector<float> sine(double hz, double sample_rate, std::size_t frames,
                               double amplitude = 1.0) {
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sample_rate));
  }
  return out;
}

inline double rms(std::span<const float> x) {
  double sum = 0.0;
  for (const float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

inline double to_db(double ratio) {
  return 20.0 * std::log10(ratio);
}

// Gain in dB of `process` (one sample in, one out) on a steady sine: the first half of a
// one-second run settles the filter, the second half is measured.
template <typename Process>
double tone_gain_db(Process&& process, double hz, double sample_rate) {
  const auto frames = static_cast<std::size_t>(sample_rate);
  const std::vector<float> in = sine(hz, sample_rate, frames);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) out[i] = process(in[i]);
  const std::size_t half = frames / 2;
  return to_db(rms(std::span(out).subspan(half)) / rms(std::span(in).subspan(half)));
}

// ---- Tracker test material -------------------------------------------------------------------

// The harmonic waves of the tracker tests. All are band-limited: harmonics only below
// min(cutoff, 0.45 · sample rate).
//   Sine: the fundamental alone.
//   Saw:  a_k = 1/k, all in sine phase (scaled by 2/π, so the peak is about 1).
//   Bass: a harmonic-rich bass with a weak fundamental and strong upper harmonics:
//         a_1 = 0.4, a_k = 1.2 / k^0.7 for k ≥ 2 (a_2 ≈ 0.74, a_3 ≈ 0.56, a_4 ≈ 0.45), odd
//         harmonics in sine phase and even ones in cosine phase; scaled by 0.35.
//   HollowBass: the same with the fundamental at 0.1 and the second harmonic at 1.2, the classic
//         case for an octave error of a period detector.
enum class Wave { Sine, Saw, Bass, HollowBass };

inline const char* wave_name(Wave w) {
  return w == Wave::Sine ? "sine" : w == Wave::Saw ? "saw" : w == Wave::Bass ? "bass" : "hollow";
}

// One sample of `wave` at `phase` radians of the fundamental `hz`.
inline double wave_sample(Wave wave, double phase, double hz, double sample_rate,
                          double cutoff = 8000.0) {
  if (wave == Wave::Sine) return std::sin(phase);
  const double limit = std::min(cutoff, 0.45 * sample_rate);
  const int harmonics = std::max(1, static_cast<int>(limit / hz));
  // sin(kφ), cos(kφ) by rotation: exact enough in double for a few hundred harmonics.
  const double s1 = std::sin(phase), c1 = std::cos(phase);
  double sk = s1, ck = c1, sum = 0.0;
  for (int k = 1; k <= harmonics; ++k) {
    if (wave == Wave::Saw) {
      sum += sk / k;
    } else {
      double a = k == 1 ? 0.4 : 1.2 / std::pow(static_cast<double>(k), 0.7);
      if (wave == Wave::HollowBass && k <= 2) a = k == 1 ? 0.1 : 1.2;
      sum += a * ((k % 2 == 1) ? sk : ck);
    }
    const double next_s = sk * c1 + ck * s1;
    ck = ck * c1 - sk * s1;
    sk = next_s;
  }
  return wave == Wave::Saw ? sum * 2.0 / std::numbers::pi : sum * 0.35;
}

// A steady tone of `wave` at `hz`.
inline std::vector<float> tone(Wave wave, double hz, double sample_rate, std::size_t frames,
                               double amplitude = 0.5) {
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / sample_rate;
    out[i] = static_cast<float>(amplitude * wave_sample(wave, phase, hz, sample_rate));
  }
  return out;
}

inline std::vector<float> saw(double hz, double sample_rate, std::size_t frames,
                              double amplitude = 0.5) {
  return tone(Wave::Saw, hz, sample_rate, frames, amplitude);
}

inline std::vector<float> bass(double hz, double sample_rate, std::size_t frames,
                               double amplitude = 0.5) {
  return tone(Wave::Bass, hz, sample_rate, frames, amplitude);
}

// Seeded white noise, uniform in ±amplitude; the same on every platform (a 64-bit LCG).
inline std::vector<float> noise(std::uint64_t seed, std::size_t frames, double amplitude = 0.5) {
  std::vector<float> out(frames);
  std::uint64_t state = seed * 6364136223846793005ull + 1442695040888963407ull;
  for (std::size_t i = 0; i < frames; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double u = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    out[i] = static_cast<float>(amplitude * (2.0 * u - 1.0));
  }
  return out;
}

// ---- Bass lines -----------------------------------------------------------------------------

// Σ sin(2π·h·phase) / h over the harmonics h ≤ 20 below 0.45 · fs; `phase` in cycles.
inline double harmonic_saw(double phase, double hz, double sample_rate) {
  double value = 0.0;
  for (int h = 1; h <= 20 && h * hz < 0.45 * sample_rate; ++h) {
    value += std::sin(2.0 * std::numbers::pi * h * phase) / h;
  }
  return value;
}

struct BassNote {
  double start_s, length_s;
  float note;      // MIDI number at the start
  float slide_to;  // MIDI number at the end (== note for a steady note)
  float amplitude;
  double decay_s = 0.0;  // time constant of an exponential decay; 0 for a held note
};

struct NoteEvent {
  std::uint64_t frame;  // the note reaches the engine just before this frame is processed
  std::uint8_t note;
  bool on;
};

struct Bassline {
  std::vector<float> samples;
  std::vector<NoteEvent> events;  // in time order
};

// Notes of harmonic_saw at half their amplitude, with 5 ms fades so that a note's start is a
// level change and not a click.
inline Bassline synthesize(const std::vector<BassNote>& notes, double sample_rate, double total_s) {
  Bassline out;
  out.samples.assign(static_cast<std::size_t>(total_s * sample_rate), 0.0f);
  for (const BassNote& n : notes) {
    const auto start = static_cast<std::size_t>(n.start_s * sample_rate);
    const auto length = static_cast<std::size_t>(n.length_s * sample_rate);
    const double fade = 0.005 * sample_rate;
    double phase = 0.0;
    for (std::size_t i = 0; i < length && start + i < out.samples.size(); ++i) {
      const double progress = static_cast<double>(i) / static_cast<double>(length);
      const double hz =
          dsp::note_to_hz(static_cast<float>(n.note + (n.slide_to - n.note) * progress));
      phase += hz / sample_rate;
      double envelope =
          std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(length - i) / fade});
      if (n.decay_s > 0.0)
        envelope *= std::exp(-static_cast<double>(i) / (n.decay_s * sample_rate));
      out.samples[start + i] +=
          static_cast<float>(0.5 * n.amplitude * envelope * harmonic_saw(phase, hz, sample_rate));
    }
    out.events.push_back({start, static_cast<std::uint8_t>(std::lround(n.note)), true});
    out.events.push_back({start + length, static_cast<std::uint8_t>(std::lround(n.note)), false});
  }
  std::sort(out.events.begin(), out.events.end(),
            [](const NoteEvent& a, const NoteEvent& b) { return a.frame < b.frame; });
  return out;
}

// ---- Pitch ------------------------------------------------------------------------------------

inline double hz_of_note(double note) {
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}
inline double note_of_hz(double hz) {
  return 69.0 + 12.0 * std::log2(hz / 440.0);
}

}  // namespace dsp::test
