// The events of one block as a host hands them to process(), in the order added, each at its
// sample offset. Room for `capacity` events is made at construction, so adding, reading and
// clearing never allocate and may run on the audio thread; past that room additions are refused.
// Serves as input (tests fill it) and as output (the plug-in adds through the interface).
// [the thread that calls process]
#pragma once

#include <cstddef>
#include <vector>

#include "framework/vst3/interfaces/events.h"
#include "framework/vst3_host/host_object.h"

namespace vst3_hosting {

class EventList final : public vst3::IEventList {
 public:
  explicit EventList(std::size_t capacity);
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  // False when the list is full.
  bool add(const vst3::Event& event);
  // Notes on bus 0; velocity 0..1, note id -1 for none.
  bool add_note_on(vst3::int32 offset, vst3::int16 pitch, float velocity, vst3::int32 note_id = -1,
                   vst3::int16 channel = 0);
  bool add_note_off(vst3::int32 offset, vst3::int16 pitch, float velocity = 0.0f,
                    vst3::int32 note_id = -1, vst3::int16 channel = 0);
  void clear() { size_ = 0; }

  std::size_t size() const { return size_; }
  const vst3::Event& operator[](std::size_t index) const { return events_[index]; }
  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  vst3::int32 VST3_CALL getEventCount() override { return static_cast<vst3::int32>(size_); }
  vst3::tresult VST3_CALL getEvent(vst3::int32 index, vst3::Event& e) override;
  vst3::tresult VST3_CALL addEvent(vst3::Event& e) override;

 private:
  std::vector<vst3::Event> events_;  // sized once: the capacity
  std::size_t size_ = 0;
  ReferenceCount references_;
};

}  // namespace vst3_hosting
