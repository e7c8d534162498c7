// The view of an input event list that holds until another is chosen (the block and flush views
// are tessork-render's event_list_test): every event as added, in the order added even where
// their times are not, each at its own time and copied whole; clear() returns to it.
#include "framework/clap_host/input_event_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "framework/clap_host/core_events.h"

namespace clap_hosting {
namespace {

TEST(InputEventList, ShowsEveryEventAsAddedUntilAViewIsChosen) {
  InputEventList list;
  clap_event_transport_t transport{};
  transport.header = {sizeof(transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  transport.tempo = 97.5;
  list.add(30, note_event(CLAP_EVENT_NOTE_ON, 60, 1.0));
  list.add(10, transport);
  list.add(20, param_value_event(7, 0.25));
  struct Seen {
    std::uint32_t time;
    std::uint16_t type;
    std::uint32_t size;
  };
  constexpr std::array kExpected{
      Seen{30, CLAP_EVENT_NOTE_ON, sizeof(clap_event_note_t)},
      Seen{10, CLAP_EVENT_TRANSPORT, sizeof(clap_event_transport_t)},
      Seen{20, CLAP_EVENT_PARAM_VALUE, sizeof(clap_event_param_value_t)},
  };
  const clap_input_events_t* in = list.clap();
  ASSERT_EQ(in->size(in), kExpected.size());
  for (std::uint32_t i = 0; i < kExpected.size(); ++i) {
    SCOPED_TRACE(i);
    const clap_event_header_t* event = in->get(in, i);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->time, kExpected[i].time);
    EXPECT_EQ(event->type, kExpected[i].type);
    EXPECT_EQ(event->size, kExpected[i].size);
  }
  EXPECT_EQ(in->get(in, 3), nullptr);
  EXPECT_EQ(reinterpret_cast<const clap_event_transport_t*>(in->get(in, 1))->tempo, 97.5);

  list.select_all();
  EXPECT_EQ(in->get(in, 0)->time, 0u);
  list.clear();
  EXPECT_EQ(in->size(in), 0u);
  list.add(5, midi_event(0x90, 60, 100));
  ASSERT_EQ(in->size(in), 1u);
  EXPECT_EQ(in->get(in, 0)->time, 5u);
}

}  // namespace
}  // namespace clap_hosting
