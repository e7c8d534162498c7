#pragma once
// The demo's bassline: a short monophonic score and a small synth that plays it. Loud and soft
// notes (so both upward and downward compression have work), a slide, an octave jump and a
// last note that decays into silence. The same score becomes the matching MIDI file.

#include <cstdint>
#include <vector>

#include "midi_reader.h"

namespace demo {

inline constexpr int kSampleRate = 48000;
inline constexpr uint16_t kTicksPerQuarter = 480;
inline constexpr uint32_t kMicrosPerQuarter = 500000;  // 120 BPM: 960 ticks a second

struct ScoreNote {
  double start;   // seconds
  double length;  // seconds until the note off
  uint8_t key;
  uint8_t velocity;
  bool slide;            // glides from the previous note, which is still held
  double decay_seconds;  // 0: holds its level; else fades toward silence with this time constant
};

const std::vector<ScoreNote>& score();
double score_seconds();  // the score's length, silence after the last note included

// Mono samples at kSampleRate.
std::vector<float> synthesize(const std::vector<ScoreNote>& notes);
// The score's note ons and offs at kTicksPerQuarter, in tick order.
std::vector<render::MidiNote> midi_notes(const std::vector<ScoreNote>& notes);

}  // namespace demo
