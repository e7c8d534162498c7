/*
 * Parses a Standard MIDI File in one forward pass. parse_midi checks the header, then walks the
 * chunks and hands each track body to parse_track, which sums delta times into absolute ticks and
 * passes events to parse_channel_message or parse_meta. Both append to one TrackEvents shared by
 * all tracks, which is sorted by tick at the end. A failure at any level ends the parse with a
 * reason, and no partial song is returned.
 */
#include "midi_reader.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

// A cursor over borrowed bytes. Each read returns false when too few remain; u8, be and take then
// leave the position where it was, while vlq may already have consumed some bytes.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size(); }
  size_t remaining() const { return bytes_.size() - pos_; }

  bool u8(uint8_t& out) {
    if (remaining() < 1) return false;
    out = bytes_[pos_++];
    return true;
  }
  bool be(size_t count, uint32_t& out) {
    if (remaining() < count) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) out = (out << 8) | bytes_[pos_++];
    return true;
  }
  // MIDI's variable-length quantity: at most 4 bytes, 28 bits.
  bool vlq(uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = 0;
      if (!u8(b)) return false;
      // Each byte adds seven bits below those already read, and its top bit says whether another
      // follows: 0x81 0x48 gives 1 * 128 + 72 = 200.
      out = (out << 7) | (b & 0x7fu);
      if ((b & 0x80u) == 0) return true;
    }
    return false;
  }
  bool take(size_t count, std::span<const uint8_t>& out) {
    if (remaining() < count) return false;
    out = bytes_.subspan(pos_, count);
    pos_ += count;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

struct TrackEvents {
  std::vector<MidiNote> notes;
  std::vector<MidiTempo> tempos;
};

Status parse_channel_message(ByteReader& r, uint8_t status, uint8_t first_data, uint64_t tick,
                             TrackEvents& out) {
  const uint8_t kind = status & 0xf0u;
  // Program change (0xC0) and channel pressure (0xD0) carry one data byte; the other channel
  // messages carry two.
  const bool one_data_byte = kind == 0xc0u || kind == 0xd0u;
  uint8_t second_data = 0;
  if (!one_data_byte && !r.u8(second_data)) return Failure{"event is cut short or malformed"};
  if ((first_data | second_data) & 0x80u) return Failure{"data byte above 127"};
  if (kind == 0x80u || kind == 0x90u) {
    const bool on = kind == 0x90u && second_data > 0;
    out.notes.push_back({tick, on, static_cast<uint8_t>(status & 0x0fu), first_data, second_data});
  }
  return {};
}

Status parse_meta(ByteReader& r, uint64_t tick, TrackEvents& out, bool& end_of_track) {
  uint8_t type = 0;
  uint32_t length = 0;
  std::span<const uint8_t> data;
  // The payload is consumed whole before its type is examined, so meta events of other types are
  // stepped over.
  if (!r.u8(type) || !r.vlq(length) || !r.take(length, data)) {
    return Failure{"track ends inside a meta event"};
  }
  if (type == 0x2fu) end_of_track = true;
  if (type == 0x51u) {
    if (length != 3) return Failure{"tempo event with a length other than 3"};
    out.tempos.push_back({tick, (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2]});
  }
  return {};
}

Status parse_track(std::span<const uint8_t> chunk, TrackEvents& out) {
  ByteReader r(chunk);
  uint64_t tick = 0;
  uint8_t running_status = 0;
  bool end_of_track = false;
  while (!r.at_end() && !end_of_track) {
    uint32_t delta = 0;
    uint8_t lead = 0;
    if (!r.vlq(delta) || !r.u8(lead)) return Failure{"event is cut short or malformed"};
    tick += delta;
    // Running status: a lead byte below 0x80 is already the first data byte of a message that
    // reuses the last channel status. After 0x90 60 100, a delta and then 60 0 is another note on
    // with velocity 0, stored as an off.
    if (lead < 0x80u) {
      if (running_status == 0) return Failure{"data byte without a status byte"};
      if (Status s = parse_channel_message(r, running_status, lead, tick, out); !s.ok()) return s;
    } else if (lead < 0xf0u) {
      running_status = lead;
      uint8_t first_data = 0;
      if (!r.u8(first_data)) return Failure{"event is cut short or malformed"};
      if (Status s = parse_channel_message(r, lead, first_data, tick, out); !s.ok()) return s;
    } else if (lead == 0xffu) {
      // Meta and sysex events cancel running status, so a data byte directly after one is an
      // error.
      running_status = 0;
      if (Status s = parse_meta(r, tick, out, end_of_track); !s.ok()) return s;
    } else if (lead == 0xf0u || lead == 0xf7u) {
      running_status = 0;
      uint32_t length = 0;
      std::span<const uint8_t> ignored;
      if (!r.vlq(length) || !r.take(length, ignored)) return Failure{"track ends inside a sysex"};
    } else {
      return Failure{"status byte " + std::to_string(lead) + " does not belong in a MIDI file"};
    }
  }
  return {};
}

}  // namespace

Result<MidiSong> parse_midi(std::span<const uint8_t> bytes) {
  ByteReader r(bytes);
  std::span<const uint8_t> id;
  uint32_t header_length = 0;
  if (!r.take(4, id) || std::memcmp(id.data(), "MThd", 4) != 0 || !r.be(4, header_length)) {
    return Failure{"not a Standard MIDI File"};
  }
  std::span<const uint8_t> header;
  if (header_length < 6 || !r.take(header_length, header)) return Failure{"header is too short"};
  ByteReader h(header);
  uint32_t format = 0, division = 0;
  std::span<const uint8_t> track_count;  // unused: chunks are read until the file ends
  // The header holds at least six bytes, so these three reads cannot fail and go unchecked. Bytes
  // beyond the sixth were consumed with the header and are ignored.
  h.be(2, format);
  h.take(2, track_count);
  h.be(2, division);
  if (format > 1) return Failure{"format " + std::to_string(format) + " is not supported"};
  if (division & 0x8000u) return Failure{"SMPTE time division is not supported"};
  if (division == 0) return Failure{"division of 0 ticks per quarter note"};

  MidiSong song;
  song.ticks_per_quarter = static_cast<uint16_t>(division);
  TrackEvents events;
  while (!r.at_end()) {
    uint32_t length = 0;
    std::span<const uint8_t> chunk;
    if (!r.take(4, id) || !r.be(4, length)) return Failure{"chunk header is cut short"};
    if (!r.take(length, chunk)) return Failure{"chunk runs past the end of the file"};
    if (std::memcmp(id.data(), "MTrk", 4) != 0) continue;  // unknown chunks are skipped
    if (Status s = parse_track(chunk, events); !s.ok()) return Failure{s.error()};
  }
  const auto by_tick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
  // Tracks were appended one after another, each counting ticks from zero, so the list must be
  // merged by tick; an unstable sort could swap an off and an on that share a tick.
  std::stable_sort(events.notes.begin(), events.notes.end(), by_tick);
  std::stable_sort(events.tempos.begin(), events.tempos.end(), by_tick);
  song.notes = std::move(events.notes);
  song.tempos = std::move(events.tempos);
  return song;
}

}  // namespace render
