/*
 * Tests the path from a host's event list to what a processor receives. MIDI bytes and CLAP notes
 * are decoded into NoteEvents, BlockWalker splits a block into pieces whose notes carry offsets
 * within their piece, and apply_param_events writes values and modulation into a ParamSet. The
 * lists are built with InputEvents and read through the CLAP interface a host would offer. Most
 * cases are table rows, named by SCOPED_TRACE when one fails.
 */
#include "framework/clap/event_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/clap/tests/host/event_lists.h"
#include "framework/params/param_id.h"

namespace fw {
namespace {

using clap_test::InputEvents;

// Two empty results are equal, and an empty one differs from a note. The offset is left out of the
// comparison, and velocity is compared exactly, so expected values must be written as the same
// float calculation, such as 100.0f / 127.0f.
bool same(const std::optional<NoteEvent>& a, const std::optional<NoteEvent>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->kind == b->kind && a->key == b->key && a->velocity == b->velocity);
}

TEST(MidiNoteDecoder, NoteMessagesAndRunningStatus) {
  using Bytes = std::array<std::uint8_t, 3>;
  struct Row {
    const char* name;
    std::vector<Bytes> messages;
    std::optional<NoteEvent> last;  // result of the last message
  };
  const NoteEvent on60{0, NoteKind::On, 60, 100.0f / 127.0f};
  // Under running status a message leaves out its status byte, so {60, 100, 0} holds key and
  // velocity in its first two bytes and the third is padding. After {0x90, 10, 1} it reads as a
  // note on for key 60 with velocity 100/127; after 0xF2, or with no status before it, it yields
  // nothing.
  const std::array<Row, 11> rows = {{
      {"note on", {{0x90, 60, 100}}, on60},
      {"note on of another channel", {{0x95, 60, 100}}, on60},
      {"note on with velocity 0 stays an On",
       {{0x90, 60, 0}},
       NoteEvent{0, NoteKind::On, 60, 0.0f}},
      {"note off", {{0x80, 61, 127}}, NoteEvent{0, NoteKind::Off, 61, 1.0f}},
      {"running status", {{0x90, 10, 1}, {60, 100, 0}}, on60},
      {"real-time keeps running status", {{0x90, 10, 1}, {0xF8, 0, 0}, {60, 100, 0}}, on60},
      {"system common cancels it", {{0x90, 10, 1}, {0xF2, 0, 0}, {60, 100, 0}}, std::nullopt},
      {"data byte without status", {{60, 100, 0}}, std::nullopt},
      {"poly pressure is dropped", {{0xA0, 60, 100}}, std::nullopt},
      {"controller is dropped", {{0xB0, 7, 100}}, std::nullopt},
      {"data bytes above 127 are refused", {{0x90, 0x80, 1}}, std::nullopt},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new decoder for each row, since a status kept from the row before would turn a lone data
    // byte into a note.
    MidiNoteDecoder decoder;
    std::optional<NoteEvent> last;
    // Earlier messages only prepare the decoder's state; the result of the last one is what
    // counts.
    for (const auto& m : row.messages) {
      const std::uint8_t data[3] = {m[0], m[1], m[2]};
      last = decoder.decode(data);
    }
    EXPECT_TRUE(same(last, row.last));
  }
}

TEST(ReadNote, ClapNotesAndWhatIsDropped) {
  struct Row {
    const char* name;
    std::uint16_t type;
    std::int16_t key;
    double velocity;
    std::int16_t port;
    std::optional<NoteEvent> expected;
  };
  // A wildcard port of -1 is taken as a match, but a wildcard key is dropped because a NoteEvent
  // holds one key from 0 to 127. NaN has its own row since it compares false with both bounds and
  // would pass through a plain clamp; it must come out as 0.
  const std::array<Row, 9> rows = {{
      {"note on", CLAP_EVENT_NOTE_ON, 64, 0.5, 0, NoteEvent{0, NoteKind::On, 64, 0.5f}},
      {"note off", CLAP_EVENT_NOTE_OFF, 64, 0.0, 0, NoteEvent{0, NoteKind::Off, 64, 0.0f}},
      {"choke", CLAP_EVENT_NOTE_CHOKE, 64, 0.0, 0, NoteEvent{0, NoteKind::Choke, 64, 0.0f}},
      {"wildcard port", CLAP_EVENT_NOTE_ON, 64, 1.0, -1, NoteEvent{0, NoteKind::On, 64, 1.0f}},
      {"velocity clamped", CLAP_EVENT_NOTE_ON, 64, 7.0, 0, NoteEvent{0, NoteKind::On, 64, 1.0f}},
      {"NaN velocity", CLAP_EVENT_NOTE_ON, 64, std::numeric_limits<double>::quiet_NaN(), 0,
       NoteEvent{0, NoteKind::On, 64, 0.0f}},
      {"wildcard key", CLAP_EVENT_NOTE_OFF, -1, 0.0, 0, std::nullopt},
      {"key above 127", CLAP_EVENT_NOTE_ON, 128, 1.0, 0, std::nullopt},
      {"other port", CLAP_EVENT_NOTE_ON, 64, 1.0, 1, std::nullopt},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    InputEvents events;
    events.note(row.type, 0, row.key, row.velocity, row.port);
    MidiNoteDecoder midi;
    EXPECT_TRUE(same(read_note(*events.clap()->get(events.clap(), 0), midi), row.expected));
  }
}

TEST(ReadNote, DropsShortAndForeignEvents) {
  MidiNoteDecoder midi;
  clap_event_note_t note{};
  // The size covers the header alone, so the key and velocity behind it may not be read, even
  // though this struct does hold them.
  note.header = {sizeof(clap_event_header_t), 0, 0, CLAP_EVENT_NOTE_ON, 0};  // size too small
  note.key = 60;
  EXPECT_FALSE(read_note(note.header, midi));
  // With the size now correct, the event type is the only reason left to drop it.
  note.header.size = sizeof(note);
  note.header.type = CLAP_EVENT_NOTE_EXPRESSION;
  EXPECT_FALSE(read_note(note.header, midi));
  InputEvents events;
  // A valid note on in its bytes, refused only because it is addressed to port 1.
  events.midi(0, 0x90, 60, 100, /*port=*/1);
  EXPECT_FALSE(read_note(*events.clap()->get(events.clap(), 0), midi));
}

// One callback of the walker. Notes are copied out of the span, so the pieces can be compared
// after the walk has ended.
struct Piece {
  std::uint32_t start;
  std::uint32_t frames;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> notes;  // offset, key
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> walk(const InputEvents& events, std::uint32_t frames) {
  // Being static, it is shared by the rows and tests that call walk, so a note left over from one
  // walk would show up in the next one's pieces.
  static BlockWalker walker;  // large; one is enough
  std::vector<Piece> pieces;
  walker.walk(events.clap(), frames,
              [&](std::uint32_t start, std::uint32_t length, std::span<const NoteEvent> notes) {
                Piece piece{start, length, {}};
                for (const auto& n : notes) piece.notes.emplace_back(n.offset, n.key);
                pieces.push_back(piece);
              });
  return pieces;
}

TEST(BlockWalker, CutsAtTransportEventsAndDeliversNotesInOrder) {
  struct Row {
    const char* name;
    void (*fill)(InputEvents&);
    std::uint32_t frames;
    std::vector<Piece> expected;
  };
  // The last row expects no piece at all: a block of zero frames makes no callback, even with a
  // note in its list.
  const std::array<Row, 9> rows = {{
      {"no events", [](InputEvents&) {}, 64, {{0, 64, {}}}},
      {"two notes at one offset keep their order",
       [](InputEvents& e) {
         e.note(CLAP_EVENT_NOTE_ON, 5, 60);
         e.note(CLAP_EVENT_NOTE_OFF, 5, 61);
       },
       64,
       {{0, 64, {{5, 60}, {5, 61}}}}},
      {"transport cuts the block; offsets follow each piece",
       [](InputEvents& e) {
         e.note(CLAP_EVENT_NOTE_ON, 3, 60);
         // The cut leaves samples 0 to 9 in the first piece and 64 - 10 = 54 frames in the second,
         // where the note at 12 gets offset 12 - 10 = 2.
         e.transport(10);
         e.note(CLAP_EVENT_NOTE_ON, 12, 62);
       },
       64,
       {{0, 10, {{3, 60}}}, {10, 54, {{2, 62}}}}},
      {"a note at the cut goes to the later piece",
       [](InputEvents& e) {
         // Listed before the transport event, yet expected after the cut: sample 10 lies outside
         // the first piece, so the note starts the second at offset 0.
         e.note(CLAP_EVENT_NOTE_ON, 10, 60);
         e.transport(10);
       },
       64,
       {{0, 10, {}}, {10, 54, {{0, 60}}}}},
      {"transport at 0 cuts nothing", [](InputEvents& e) { e.transport(0); }, 16, {{0, 16, {}}}},
      {"times past the block are clamped to its last sample",
       [](InputEvents& e) { e.note(CLAP_EVENT_NOTE_ON, 900, 60); },
       16,
       {{0, 16, {{15, 60}}}}},
      {"times going back are clamped forward",
       [](InputEvents& e) {
         // The first note sets a floor, so the 2 that follows is raised to 8. Offsets within a
         // piece then do not decrease, which a processor stepping once through its notes depends
         // on.
         e.note(CLAP_EVENT_NOTE_ON, 8, 60);
         e.note(CLAP_EVENT_NOTE_ON, 2, 61);
       },
       16,
       {{0, 16, {{8, 60}, {8, 61}}}}},
      {"other event spaces are ignored",
       [](InputEvents& e) {
         // The last argument puts this note outside the core event space, so only the one at 2 may
         // arrive.
         e.note(CLAP_EVENT_NOTE_ON, 1, 60, 1.0, 0, 0, 0xb33f);
         e.note(CLAP_EVENT_NOTE_ON, 2, 61);
       },
       16,
       {{0, 16, {{2, 61}}}}},
      {"empty block", [](InputEvents& e) { e.note(CLAP_EVENT_NOTE_ON, 0, 60); }, 0, {}},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    InputEvents events;
    row.fill(events);
    EXPECT_EQ(walk(events, row.frames), row.expected);
  }
}

// Ten notes more than the buffer holds force a cut without a transport event. The notes lie two
// samples apart in a block of count * 2 frames, so the last one, at count * 2 - 2, is still inside
// and no time is clamped.
TEST(BlockWalker, MoreNotesThanItsBufferCutEarlyAndLoseNone) {
  InputEvents events;
  const std::uint32_t count = BlockWalker::kMaxNotes + 10;
  for (std::uint32_t i = 0; i < count; ++i) {
    events.note(CLAP_EVENT_NOTE_ON, i * 2, static_cast<std::int16_t>(i % 128));
  }
  const auto pieces = walk(events, count * 2);
  ASSERT_EQ(pieces.size(), 2u);
  std::size_t delivered = 0;
  for (const auto& piece : pieces) {
    for (const auto& [offset, key] : piece.notes) {
      // delivered is also the index of the note as it was added, so adding the piece's start to
      // the offset must give back its original time. A lost, repeated or swapped note breaks this
      // line or the key check below.
      EXPECT_EQ(piece.start + offset, delivered * 2);
      EXPECT_EQ(key, delivered % 128);
      ++delivered;
    }
  }
  EXPECT_EQ(delivered, count);
}

TEST(ApplyParamEvents, ValuesAndModulationOfTheCoreSpaceOnly) {
  // The range 0 to 100 makes the conversion easy to follow: a normalised 0.25 becomes 25, and a
  // modulation of 0.1 adds 10.
  FloatParam depth("depth", "Depth", 0.0f, 100.0f, 50.0f, " %");
  IntParam high("high", "High", 3, 48, 16);
  const ParamSet set({{"depth", &depth, ""}, {"high", &high, ""}});
  InputEvents events;
  events.param_value(0, param_hash("depth"), 0.25);
  events.param_value(7, param_hash("high"), 100.0);  // clamped
  // Would move depth to 75 if the event space were not checked; the base expected below is still
  // 25.
  events.param_value(9, param_hash("depth"), 0.75, nullptr, /*space=*/0xb33f);
  // An id that is not in the set must be skipped without disturbing the events after it.
  events.param_value(3, param_hash("nothing"), 0.5);
  events.param_mod(4, param_hash("depth"), 0.1);
  apply_param_events(events.clap(), set);
  EXPECT_EQ(depth.base(), 25.0);
  // Modulation shows in plain() only, as 25 + 10 = 35, while base() keeps the value the host set.
  EXPECT_FLOAT_EQ(static_cast<float>(depth.plain()), 35.0f);
  EXPECT_EQ(high.value(), 48);
  // A null list must be accepted and change nothing.
  apply_param_events(nullptr, set);
}

}  // namespace
}  // namespace fw
