/*
 * Builds the track body first and the file header afterwards, because the track chunk's length
 * precedes the body but is known only once the body is complete. Each note gets its own status
 * byte and a delta from the previous note, so the end-of-track event can follow the last note
 * directly.
 */
#include "midi_writer.h"

namespace render {
namespace {

void put_be(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// Seven-bit groups are collected lowest first and sent highest first, each but the last with its
// top bit set: 200 becomes 0x81 0x48.
void put_vlq(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[4];
  int count = 0;
  do {
    groups[count++] = value & 0x7fu;
    value >>= 7;
  } while (value != 0 && count < 4);
  while (count > 1) out.push_back(groups[--count] | 0x80u);
  out.push_back(groups[0]);
}

}  // namespace

std::vector<uint8_t> write_midi(uint16_t ticks_per_quarter, uint32_t micros_per_quarter,
                                std::span<const MidiNote> notes) {
  std::vector<uint8_t> track;
  put_vlq(track, 0);
  track.insert(track.end(), {0xff, 0x51, 0x03});
  put_be(track, micros_per_quarter, 3);
  uint64_t tick = 0;
  for (const MidiNote& n : notes) {
    put_vlq(track, static_cast<uint32_t>(n.tick - tick));
    tick = n.tick;
    track.push_back(static_cast<uint8_t>((n.on ? 0x90u : 0x80u) | (n.channel & 0x0fu)));
    track.push_back(n.key & 0x7fu);
    track.push_back(n.velocity & 0x7fu);
  }
  put_vlq(track, 0);
  track.insert(track.end(), {0xff, 0x2f, 0x00});

  std::vector<uint8_t> file{'M', 'T', 'h', 'd'};
  put_be(file, 6, 4);
  put_be(file, 0, 2);  // format 0
  put_be(file, 1, 2);  // one track
  put_be(file, ticks_per_quarter, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  put_be(file, static_cast<uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace render
