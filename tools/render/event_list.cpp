#include "event_list.h"

namespace render {

EventList::EventList() : input_{this, input_size, input_get} {}

clap_event_header_t EventList::make_header(uint32_t size, uint16_t type) {
  return clap_event_header_t{size, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

void EventList::add_note(uint64_t sample, uint16_t type, int16_t channel, int16_t key,
                         double velocity) {
  Stored& s = events_.emplace_back();
  s.sample = sample;
  s.note = clap_event_note_t{
      make_header(sizeof(clap_event_note_t), type), -1, 0, channel, key, velocity};
}

void EventList::add_midi(uint64_t sample, uint8_t status, uint8_t data1, uint8_t data2) {
  Stored& s = events_.emplace_back();
  s.sample = sample;
  s.midi = clap_event_midi_t{
      make_header(sizeof(clap_event_midi_t), CLAP_EVENT_MIDI), 0, {status, data1, data2}};
}

void EventList::add_param_value(uint64_t sample, clap_id param_id, void* cookie, double value) {
  Stored& s = events_.emplace_back();
  s.sample = sample;
  s.param = clap_event_param_value_t{
      make_header(sizeof(clap_event_param_value_t), CLAP_EVENT_PARAM_VALUE),
      param_id,
      cookie,
      -1,
      -1,
      -1,
      -1,
      value};
}

void EventList::select_block(uint64_t start, uint32_t frames) {
  const uint64_t stop = start + frames;
  begin_ = end_;
  while (begin_ < events_.size() && events_[begin_].sample < start) ++begin_;
  end_ = begin_;
  for (; end_ < events_.size() && events_[end_].sample < stop; ++end_) {
    events_[end_].header.time = static_cast<uint32_t>(events_[end_].sample - start);
  }
}

void EventList::select_all() {
  begin_ = 0;
  end_ = events_.size();
  for (Stored& s : events_) s.header.time = 0;
}

uint32_t EventList::input_size(const clap_input_events_t* list) {
  const auto& self = *static_cast<const EventList*>(list->ctx);
  return static_cast<uint32_t>(self.end_ - self.begin_);
}

const clap_event_header_t* EventList::input_get(const clap_input_events_t* list, uint32_t index) {
  const auto& self = *static_cast<const EventList*>(list->ctx);
  if (index >= self.end_ - self.begin_) return nullptr;
  return &self.events_[self.begin_ + index].header;
}

const clap_output_events_t* EventList::discarding_output() {
  static const clap_output_events_t kOutput{
      nullptr, [](const clap_output_events_t*, const clap_event_header_t*) { return true; }};
  return &kOutput;
}

}  // namespace render
