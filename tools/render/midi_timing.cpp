/*
 * Walks notes and tempo changes together, keeping the time elapsed up to the current tempo
 * segment, so both lists of the song must already be sorted by tick.
 */
#include "midi_timing.h"

#include <limits>

namespace render {
namespace {

// Sums of ticks × µs per quarter outgrow 64 bits only in absurd files, but must never wrap.
__extension__ using Wide = unsigned __int128;

}  // namespace

std::vector<TimedNote> notes_at_rate(const MidiSong& song, uint32_t sample_rate) {
  std::vector<TimedNote> timed;
  timed.reserve(song.notes.size());
  // Must not be zero; parse_midi refuses a division of 0.
  const Wide divisor = Wide{song.ticks_per_quarter} * 1000000u;
  Wide elapsed = 0;  // µs × ticks-per-quarter up to segment_start
  uint64_t segment_start = 0;
  uint32_t tempo = kDefaultMicrosPerQuarter;
  size_t next_tempo = 0;
  for (const MidiNote& note : song.notes) {
    while (next_tempo < song.tempos.size() && song.tempos[next_tempo].tick <= note.tick) {
      const MidiTempo& change = song.tempos[next_tempo++];
      elapsed += Wide{change.tick - segment_start} * tempo;
      segment_start = change.tick;
      tempo = change.micros_per_quarter;
    }
    const Wide at = elapsed + Wide{note.tick - segment_start} * tempo;
    // Dividing only here keeps rounding from building up across segments. With 480 ticks per
    // quarter, 500000 µs and 48000 Hz, tick 240 gives 120000000 * 48000 / 480000000 = sample
    // 12000.
    const Wide sample = at * sample_rate / divisor;
    const uint64_t clamped = sample > std::numeric_limits<uint64_t>::max()
                                 ? std::numeric_limits<uint64_t>::max()
                                 : static_cast<uint64_t>(sample);
    timed.push_back({clamped, note.on, note.channel, note.key, note.velocity});
  }
  return timed;
}

}  // namespace render
