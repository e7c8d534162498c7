// Event lists as a host hands them to process(): events kept in the order added up to the room
// made at construction, notes laid out where the interface puts them, and refusals.
#include "framework/vst3_host/event_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace vst3_hosting {
namespace {

TEST(EventList, TakesEventsUpToItsRoom) {
  struct Row {
    const char* name;
    std::size_t capacity;
    int adds;
    int taken;
  };
  constexpr std::array rows{
      Row{"empty room", 0, 1, 0},
      Row{"fits", 4, 3, 3},
      Row{"exactly full", 4, 4, 4},
      Row{"overfull", 4, 6, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EventList events(row.capacity);
    int taken = 0;
    for (int i = 0; i < row.adds; ++i) {
      vst3::Event event{};
      event.sampleOffset = i;
      // Half through the helpers, half through the interface, as a plug-in's output would come.
      if (i % 2 == 0) {
        taken += events.add_note_on(i, 60, 1.0f) ? 1 : 0;
      } else {
        taken += events.addEvent(event) == vst3::kResultOk ? 1 : 0;
      }
    }
    EXPECT_EQ(taken, row.taken);
    ASSERT_EQ(events.getEventCount(), row.taken);
    for (int i = 0; i < row.taken; ++i) {
      vst3::Event event{};
      ASSERT_EQ(events.getEvent(i, event), vst3::kResultOk);
      EXPECT_EQ(event.sampleOffset, i);
    }
    events.clear();
    EXPECT_EQ(events.getEventCount(), 0);
    EXPECT_EQ(events.add_note_off(0, 60), row.capacity > 0);
  }
}

// The payload sits at byte 24 of the 48-byte event; a plug-in reads it there.
TEST(EventList, LaysOutNotesAsTheInterfaceDoes) {
  EventList events(2);
  ASSERT_TRUE(events.add_note_on(17, 64, 0.5f, 42, 3));
  ASSERT_TRUE(events.add_note_off(99, 64, 0.25f));
  alignas(vst3::Event) std::array<unsigned char, sizeof(vst3::Event)> bytes{};
  ASSERT_EQ(events.getEvent(0, *reinterpret_cast<vst3::Event*>(bytes.data())), vst3::kResultOk);
  vst3::int32 offset = 0;
  std::memcpy(&offset, bytes.data() + 4, 4);
  EXPECT_EQ(offset, 17);
  vst3::NoteOnEvent on{};
  std::memcpy(&on, bytes.data() + 24, sizeof(on));
  EXPECT_EQ(on.channel, 3);
  EXPECT_EQ(on.pitch, 64);
  EXPECT_EQ(on.velocity, 0.5f);
  EXPECT_EQ(on.noteId, 42);
  EXPECT_EQ(events[0].type, vst3::Event::kNoteOnEvent);

  const vst3::Event& off = events[1];
  EXPECT_EQ(off.type, vst3::Event::kNoteOffEvent);
  EXPECT_EQ(off.sampleOffset, 99);
  EXPECT_EQ(off.noteOff.pitch, 64);
  EXPECT_EQ(off.noteOff.velocity, 0.25f);
  EXPECT_EQ(off.noteOff.noteId, -1);
}

TEST(EventList, RefusesIndicesOutOfRange) {
  EventList events(1);
  ASSERT_TRUE(events.add_note_on(0, 60, 1.0f));
  vst3::Event event{};
  EXPECT_EQ(events.getEvent(-1, event), vst3::kInvalidArgument);
  EXPECT_EQ(events.getEvent(1, event), vst3::kInvalidArgument);
}

}  // namespace
}  // namespace vst3_hosting
