/*
 * Checks MIDI parsing, the mapping of ticks to samples and the writer, using byte sequences
 * assembled in the tests. Bytes go through parse_midi, which yields a song or an error text; an
 * accepted song then goes to notes_at_rate, which turns its ticks into sample positions. The
 * writer is tested by passing its output back through the same parser, so that test relies on the
 * reader being right.
 */
#include "midi_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "midi_bytes.h"
#include "midi_timing.h"
#include "midi_writer.h"

namespace render {
namespace {

using render_test::midi_file;

TEST(MidiReader, ReadsNotesAndTheTempoMapOfAFormatOneFile) {
  const auto song = parse_midi(render_test::two_tempo_song());
  ASSERT_TRUE(song.ok()) << song.error();
  EXPECT_EQ(song->ticks_per_quarter, 480);
  ASSERT_EQ(song->tempos.size(), 2u);
  // The file stores this tick as the delta bytes 0x87 0x40: 7 × 128 + 64 = 960.
  EXPECT_EQ(song->tempos[1].tick, 960u);
  EXPECT_EQ(song->tempos[1].micros_per_quarter, 1000000u);
  struct Expected {
    uint64_t tick;
    bool on;
    uint8_t key;
  };
  // The event at tick 480 is a note on with velocity 0 in the file and has to come out as a note
  // off. Ticks are absolute here, summed from the deltas of the track.
  constexpr std::array kNotes{Expected{240, true, 40},  Expected{480, false, 40},
                              Expected{960, true, 41},  Expected{1200, false, 41},
                              Expected{1440, true, 42}, Expected{1500, false, 42}};
  ASSERT_EQ(song->notes.size(), kNotes.size());
  for (size_t i = 0; i < kNotes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(song->notes[i].tick, kNotes[i].tick);
    EXPECT_EQ(song->notes[i].on, kNotes[i].on);
    EXPECT_EQ(song->notes[i].key, kNotes[i].key);
  }
}

TEST(MidiTiming, MapsTicksThroughTheTempoMapToTheSampleTheirTimeFallsIn) {
  const auto song = parse_midi(render_test::two_tempo_song());
  ASSERT_TRUE(song.ok());
  struct Case {
    uint32_t rate;
    std::array<uint64_t, 6> samples;
  };
  // Seconds 0.25, 0.5, 1 at 120 BPM, then 1.5, 2, 2.125 at 60 BPM; 2.125 s × 44100 = 93712.5.
  constexpr std::array kCases{Case{48000, {12000, 24000, 48000, 72000, 96000, 102000}},
                              Case{44100, {11025, 22050, 44100, 66150, 88200, 93712}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rate);
    const std::vector<TimedNote> timed = notes_at_rate(*song, c.rate);
    ASSERT_EQ(timed.size(), c.samples.size());
    for (size_t i = 0; i < timed.size(); ++i) EXPECT_EQ(timed[i].sample, c.samples[i]) << i;
  }
}

TEST(MidiTiming, HugeDeltasAndSlowTemposNeitherWrapNorLosePrecision) {
  // One tick per quarter at 16.777215 s a quarter; the largest delta twice. The products pass
  // 2^64 on the way, the results do not.
  const auto song =
      parse_midi(midi_file(0, 1, {{0x00, 0xff, 0x51, 0x03, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f,
                                   0x90, 60,   100,  0xff, 0xff, 0xff, 0x7f, 0x80, 60,   0}}));
  ASSERT_TRUE(song.ok()) << song.error();
  const std::vector<TimedNote> timed = notes_at_rate(*song, 48000);
  ASSERT_EQ(timed.size(), 2u);
  EXPECT_EQ(timed[0].sample, 216172768423575u);
  // The exact positions are 216172768423575.6 and 432345536847151.2. Doubling the rounded first
  // result would end in 150, so the second position has to be computed without carrying over the
  // earlier rounding.
  EXPECT_EQ(timed[1].sample, 432345536847151u);
}

TEST(MidiReader, SkipsUnknownChunksAndBytesAfterTheEndOfTrack) {
  // The two bytes after the end of track would fail if they were parsed: 0x12 would be a delta and
  // 0x34 a data byte with no running status, since the meta event cancelled it.
  std::vector<uint8_t> bytes =
      midi_file(0, 96, {{0x00, 0x90, 50, 64, 0x00, 0xff, 0x2f, 0x00, 0x12, 0x34}});
  // The header announces one track, and this extra chunk has an unknown type with a valid length
  // of 2.
  bytes.insert(bytes.end(), {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 0xaa, 0xbb});
  const auto song = parse_midi(bytes);
  ASSERT_TRUE(song.ok()) << song.error();
  ASSERT_EQ(song->notes.size(), 1u);
  EXPECT_EQ(song->notes[0].key, 50);
}

TEST(MidiReader, RejectsHostileBytesWithAReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string_view reason;
  };
  // A valid header for format 0 with one track and 96 ticks a quarter, so a failure in the cases
  // built on it comes from the bytes that follow.
  const std::vector<uint8_t> header_only{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
  auto with = [&](std::vector<uint8_t> tail) {
    std::vector<uint8_t> out = header_only;
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  };
  // Each case breaks one rule, and the reason must match in full, which shows that the intended
  // check rejected it. The five-byte delta exceeds the four bytes a MIDI file allows. The format
  // and division cases carry no tracks, so the header alone has to be refused. The chunk of length
  // 0xffffffff has one byte left, which also catches a length check that wraps in 32 bits.
  const std::vector<Case> kCases{
      {"empty", {}, "not a Standard MIDI File"},
      {"wrong magic", {'R', 'I', 'F', 'F', 0, 0, 0, 6}, "not a Standard MIDI File"},
      {"short header length", {'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}, "header is too short"},
      {"header cut off", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "header is too short"},
      {"format 2", midi_file(2, 96, {}), "format 2 is not supported"},
      {"SMPTE division", midi_file(0, 0xe250, {}), "SMPTE time division is not supported"},
      {"zero division", midi_file(0, 0, {}), "division of 0 ticks per quarter note"},
      {"chunk header cut off", with({'M', 'T', 'r'}), "chunk header is cut short"},
      {"chunk longer than the file", with({'M', 'T', 'r', 'k', 0xff, 0xff, 0xff, 0xff, 0}),
       "chunk runs past the end of the file"},
      {"five-byte delta", midi_file(0, 96, {{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}}),
       "event is cut short or malformed"},
      {"note cut off", midi_file(0, 96, {{0x00, 0x90, 60}}), "event is cut short or malformed"},
      {"data byte first", midi_file(0, 96, {{0x00, 0x40, 0x40}}),
       "data byte without a status byte"},
      {"meta cancels running status",
       midi_file(0, 96, {{0x00, 0x90, 60, 1, 0x00, 0xff, 0x01, 0x00, 0x00, 60, 0}}),
       "data byte without a status byte"},
      {"data byte above 127", midi_file(0, 96, {{0x00, 0x90, 60, 0x80}}), "data byte above 127"},
      {"meta longer than the track", midi_file(0, 96, {{0x00, 0xff, 0x01, 0x7f, 'a'}}),
       "track ends inside a meta event"},
      {"tempo of two bytes", midi_file(0, 96, {{0x00, 0xff, 0x51, 0x02, 0x01, 0x02}}),
       "tempo event with a length other than 3"},
      {"sysex longer than the track", midi_file(0, 96, {{0x00, 0xf0, 0x05, 0x01}}),
       "track ends inside a sysex"},
      {"real-time status", midi_file(0, 96, {{0x00, 0xf8}}),
       "status byte 248 does not belong in a MIDI file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto song = parse_midi(c.bytes);
    // Asserted first because error() is read only from a failed parse.
    ASSERT_FALSE(song.ok());
    EXPECT_EQ(song.error(), c.reason);
  }
}

TEST(MidiWriter, WritesWhatTheReaderReadsBack) {
  // The deltas of 200, 19800 and 2980000 ticks need two, three and four bytes, and the zero deltas
  // need one, so every length of a delta is written. Where an off and an on share a tick, as at
  // 200 and 20000, their order has to survive. Channels 0 and 3 alternate, so the status byte has
  // to change with them.
  const std::vector<MidiNote> notes{{0, true, 0, 28, 110},   {200, false, 0, 28, 0},
                                    {200, true, 3, 45, 127}, {20000, false, 3, 45, 0},
                                    {20000, true, 0, 26, 1}, {3000000, false, 0, 26, 0}};
  const auto song = parse_midi(write_midi(480, 600000, notes));
  ASSERT_TRUE(song.ok()) << song.error();
  EXPECT_EQ(song->ticks_per_quarter, 480);
  ASSERT_EQ(song->tempos.size(), 1u);
  EXPECT_EQ(song->tempos[0].micros_per_quarter, 600000u);
  // The loop below indexes both lists together, so a lost or added note has to stop the test here.
  ASSERT_EQ(song->notes.size(), notes.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(song->notes[i].tick, notes[i].tick);
    EXPECT_EQ(song->notes[i].on, notes[i].on);
    EXPECT_EQ(song->notes[i].channel, notes[i].channel);
    EXPECT_EQ(song->notes[i].key, notes[i].key);
    EXPECT_EQ(song->notes[i].velocity, notes[i].velocity);
  }
}

}  // namespace
}  // namespace render
