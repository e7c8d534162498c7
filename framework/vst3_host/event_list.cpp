/*
 * Stores one block's events in an array of fixed length, with size_ marking how much is in use.
 * Notes built here and events a plug-in sends through addEvent both pass through add, which
 * refuses them once the array is full.
 */
#include "framework/vst3_host/event_list.h"

namespace vst3_hosting {
namespace {

vst3::Event event_at(vst3::int32 offset, vst3::uint16 type) {
  vst3::Event event{};
  event.sampleOffset = offset;
  event.type = type;
  return event;
}

}  // namespace

EventList::EventList(std::size_t capacity) : events_(capacity) {}

bool EventList::add(const vst3::Event& event) {
  if (size_ == events_.size()) return false;
  events_[size_++] = event;
  return true;
}

bool EventList::add_note_on(vst3::int32 offset, vst3::int16 pitch, float velocity,
                            vst3::int32 note_id, vst3::int16 channel) {
  vst3::Event event = event_at(offset, vst3::Event::kNoteOnEvent);
  // The two note structs order their fields differently: here tuning comes before velocity, while
  // in noteOff velocity follows pitch and tuning is last.
  event.noteOn = {channel, pitch, 0.0f, velocity, 0, note_id};
  return add(event);
}

bool EventList::add_note_off(vst3::int32 offset, vst3::int16 pitch, float velocity,
                             vst3::int32 note_id, vst3::int16 channel) {
  vst3::Event event = event_at(offset, vst3::Event::kNoteOffEvent);
  event.noteOff = {channel, pitch, velocity, note_id, 0.0f};
  return add(event);
}

vst3::tresult EventList::queryInterface(const vst3::TUID interfaceId, void** obj) {
  return answer_query(interfaceId, obj,
                      {{vst3::FUnknown::iid, this}, {vst3::IEventList::iid, this}});
}

vst3::tresult EventList::getEvent(vst3::int32 index, vst3::Event& e) {
  // Checked against size_, not the capacity, because slots beyond it can still hold events from
  // before a clear.
  if (index < 0 || static_cast<std::size_t>(index) >= size_) return vst3::kInvalidArgument;
  e = events_[static_cast<std::size_t>(index)];
  return vst3::kResultOk;
}

vst3::tresult EventList::addEvent(vst3::Event& e) {
  return add(e) ? vst3::kResultOk : vst3::kResultFalse;
}

}  // namespace vst3_hosting
