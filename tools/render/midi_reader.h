#pragma once
// A Standard MIDI File reader (formats 0 and 1, ticks-per-quarter division) for note on/off
// and tempo changes. Every length is checked against the bytes that remain, so hostile input
// yields an error, never an overread or an allocation larger than the file. [any]

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "result.h"

namespace render {

inline constexpr size_t kMaxMidiFileBytes = size_t{4} << 20;
inline constexpr uint32_t kDefaultMicrosPerQuarter = 500000;  // 120 BPM until a tempo event

struct MidiNote {
  uint64_t tick;
  bool on;  // a note on with velocity 0 arrives as an off
  uint8_t channel;
  uint8_t key;
  uint8_t velocity;
};

struct MidiTempo {
  uint64_t tick;
  uint32_t micros_per_quarter;
};

struct MidiSong {
  uint16_t ticks_per_quarter = 0;
  std::vector<MidiNote> notes;    // by tick; file order (track, then position) within a tick
  std::vector<MidiTempo> tempos;  // by tick, from every track
};

// Errors are short reasons ("chunk runs past the end of the file"); the caller names the file.
Result<MidiSong> parse_midi(std::span<const uint8_t> bytes);

}  // namespace render
