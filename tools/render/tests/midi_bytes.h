#pragma once
// Hand-assembled Standard MIDI File bytes for tests, so the reader is checked against input
// that no code of ours produced.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace render_test {

inline void append(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
  for (const uint8_t b : bytes) out.push_back(b);
}

// "MThd" with the given fields, then one "MTrk" chunk per track body.
inline std::vector<uint8_t> midi_file(uint16_t format, uint16_t division,
                                      std::initializer_list<std::vector<uint8_t>> tracks) {
  std::vector<uint8_t> file;
  append(file, {'M', 'T', 'h', 'd', 0, 0, 0, 6, static_cast<uint8_t>(format >> 8),
                static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks.size()),
                static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
  for (const std::vector<uint8_t>& body : tracks) {
    const auto size = static_cast<uint32_t>(body.size());
    append(file,
           {'M', 'T', 'r', 'k', static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
            static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
    for (const uint8_t b : body) file.push_back(b);
  }
  return file;
}

// Format 1: the tempo map in track 0 (120 BPM, then 60 BPM from tick 960), notes in track 1
// with running status, a note on of velocity 0, a text event and a sysex in between.
inline std::vector<uint8_t> two_tempo_song() {
  return midi_file(1, 480,
                   {{
                        0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,        // tick 0: 500000 µs
                        0x87, 0x40, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40,  // tick 960: 1000000 µs
                        0x00, 0xff, 0x2f, 0x00,
                    },
                    {
                        0x81, 0x70, 0x90, 40,   100,        // tick 240: on
                        0x81, 0x70, 40,   0,                // tick 480: running status, velocity 0
                        0x00, 0xff, 0x01, 0x02, 'h',  'i',  // text
                        0x83, 0x60, 0x90, 41,   90,         // tick 960: on
                        0x81, 0x70, 0x80, 41,   64,         // tick 1200: off
                        0x00, 0xf0, 0x02, 0x7e, 0xf7,       // sysex
                        0x81, 0x70, 0x90, 42,   80,         // tick 1440: on
                        0x3c, 0x80, 42,   0,                // tick 1500: off
                        0x00, 0xff, 0x2f, 0x00,
                    }});
}

}  // namespace render_test
