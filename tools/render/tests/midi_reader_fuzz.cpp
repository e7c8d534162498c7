// Arbitrary bytes as a MIDI file: the reader must reject or accept them without reading out of
// bounds, and the timing must map whatever it accepts.

#include <cstddef>
#include <cstdint>
#include <span>

#include "midi_reader.h"
#include "midi_timing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto song = render::parse_midi(std::span<const uint8_t>(data, size));
  if (song.ok()) (void)render::notes_at_rate(*song, 96000);
  return 0;
}
