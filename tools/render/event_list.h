#pragma once
// Input events for the plug-in, held with absolute sample positions and handed over one block
// at a time with block-relative times (clap_hosting::InputEventList), in the shapes this tool
// sends: notes, raw MIDI and parameter values. [the thread that calls the plug-in]

#include <clap/events.h>

#include <cstdint>

#include "framework/clap_host/input_event_list.h"

namespace render {

class EventList {
 public:
  // Events must be added in non-decreasing sample order.
  void add_note(uint64_t sample, uint16_t type, int16_t channel, int16_t key, double velocity);
  void add_midi(uint64_t sample, uint8_t status, uint8_t data1, uint8_t data2);
  void add_param_value(uint64_t sample, clap_id param_id, void* cookie, double value);

  // Exposes the events of [start, start + frames); blocks must move forward.
  void select_block(uint64_t start, uint32_t frames) { list_.select_block(start, frames); }
  // Exposes every event, all at time 0: the shape params.flush expects.
  void select_all() { list_.select_all(); }

  const clap_input_events_t* input() const { return list_.clap(); }

 private:
  clap_hosting::InputEventList list_;
};

}  // namespace render
