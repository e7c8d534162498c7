/*
 * Fills an EventList, selects a range with select_block or select_all, and reads the result back
 * through the CLAP input-events interface, as a plug-in would. The selection has to come before
 * the read, because it decides which events are visible and what their times are relative to.
 */
#include "event_list.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace render {
namespace {

struct Seen {
  uint32_t time;
  int16_t key;
};

std::vector<Seen> seen(const EventList& events) {
  const clap_input_events_t* in = events.input();
  std::vector<Seen> out;
  for (uint32_t i = 0; i < in->size(in); ++i) {
    // This cast holds only for lists filled with add_note; parameter events have another layout.
    const auto* note = reinterpret_cast<const clap_event_note_t*>(in->get(in, i));
    out.push_back({note->header.time, note->key});
  }
  // An index one past the end must give null, not a stale event.
  EXPECT_EQ(in->get(in, in->size(in)), nullptr);
  return out;
}

TEST(EventList, HandsEachEventToTheBlockHoldingItsSampleWithABlockRelativeTime) {
  EventList events;
  for (const auto& [sample, key] :
       std::array<std::pair<uint64_t, int16_t>, 5>{{{0, 1}, {5, 2}, {99, 3}, {100, 4}, {250, 5}}}) {
    events.add_note(sample, CLAP_EVENT_NOTE_ON, 0, key, 1.0);
  }
  struct Block {
    uint64_t start;
    uint32_t frames;
    std::vector<Seen> expected;
  };
  // The samples sit on block edges: 99 is the last of the first block, 100 becomes 100 - 100 = 0
  // in the second, and 250 becomes 50, the last frame of a block of 51.
  const std::array kBlocks{Block{0, 100, {{0, 1}, {5, 2}, {99, 3}}}, Block{100, 100, {{0, 4}}},
                           Block{200, 51, {{50, 5}}}, Block{251, 100, {}}};
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(b.start);
    events.select_block(b.start, b.frames);
    const std::vector<Seen> got = seen(events);
    ASSERT_EQ(got.size(), b.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].time, b.expected[i].time);
      EXPECT_EQ(got[i].key, b.expected[i].key);
    }
  }
}

TEST(EventList, FlushShapeHasEveryEventAtTimeZero) {
  EventList events;
  events.add_param_value(0, 7, nullptr, 0.25);
  events.add_param_value(0, 9, nullptr, 0.75);
  events.select_all();
  const clap_input_events_t* in = events.input();
  ASSERT_EQ(in->size(in), 2u);
  // Reads the second event, so the order of adding is checked too.
  const auto* second = reinterpret_cast<const clap_event_param_value_t*>(in->get(in, 1));
  EXPECT_EQ(second->header.type, CLAP_EVENT_PARAM_VALUE);
  EXPECT_EQ(second->header.size, sizeof(clap_event_param_value_t));
  EXPECT_EQ(second->header.time, 0u);
  EXPECT_EQ(second->param_id, 9u);
  EXPECT_EQ(second->value, 0.75);
}

}  // namespace
}  // namespace render
