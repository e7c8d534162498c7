#pragma once
// Maps MIDI ticks to sample positions through the tempo map. Exact integer arithmetic: a note
// at t seconds lands on sample floor(t × rate), with t summed over the tempo segments before
// it as Σ ticks × µs-per-quarter / (ticks-per-quarter × 10⁶). [any]

#include <cstdint>
#include <vector>

#include "midi_reader.h"

namespace render {

struct TimedNote {
  uint64_t sample;
  bool on;
  uint8_t channel;
  uint8_t key;
  uint8_t velocity;
};

// In sample order, keeping the song's order within a sample.
std::vector<TimedNote> notes_at_rate(const MidiSong& song, uint32_t sample_rate);

}  // namespace render
