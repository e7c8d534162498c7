// A synthesized bass line for whole-engine tests: notes with a harmonically rich timbre (band-
// limited sawtooth), slides, silence between phrases, and the matching note events.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "common/dsp/pitch.h"
#include "tessork/core/offline.h"

namespace tessork::test {

struct BassNote {
  double start_s, length_s;
  float note;      // MIDI number at the start
  float slide_to;  // MIDI number at the end (== note for a steady note)
  float amplitude;
  double decay_s = 0.0;  // time constant of an exponential decay; 0 for a held note
};

struct Bassline {
  std::vector<float> samples;
  std::vector<NoteEvent> events;
};

// Harmonics up to 20 or below 0.45 · fs, amplitude 1/h, with 5 ms fades so that a note's start
// is a level change and not a click.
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
      double value = 0.0;
      for (int h = 1; h <= 20 && h * hz < 0.45 * sample_rate; ++h) {
        value += std::sin(2.0 * std::numbers::pi * h * phase) / h;
      }
      double envelope =
          std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(length - i) / fade});
      if (n.decay_s > 0.0)
        envelope *= std::exp(-static_cast<double>(i) / (n.decay_s * sample_rate));
      out.samples[start + i] += static_cast<float>(0.5 * n.amplitude * envelope * value);
    }
    out.events.push_back({start, static_cast<std::uint8_t>(std::lround(n.note)), true});
    out.events.push_back({start + length, static_cast<std::uint8_t>(std::lround(n.note)), false});
  }
  std::sort(out.events.begin(), out.events.end(),
            [](const NoteEvent& a, const NoteEvent& b) { return a.frame < b.frame; });
  return out;
}

}  // namespace tessork::test
