#pragma once
// Writes notes as a format-0 Standard MIDI File with one tempo: the demo's score. [any]

#include <cstdint>
#include <span>
#include <vector>

#include "midi_reader.h"

namespace render {

// `notes` in tick order, no two more than 2^28 - 1 ticks apart (a delta's largest value).
std::vector<uint8_t> write_midi(uint16_t ticks_per_quarter, uint32_t micros_per_quarter,
                                std::span<const MidiNote> notes);

}  // namespace render
