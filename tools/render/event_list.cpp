/*
 * Wraps notes, raw MIDI and parameter values as CLAP events and appends them to one list under
 * absolute sample positions, from which select_block() or select_all() later picks what input()
 * shows the plug-in.
 */
#include "event_list.h"

#include "framework/clap_host/core_events.h"

namespace render {

void EventList::add_note(uint64_t sample, uint16_t type, int16_t channel, int16_t key,
                         double velocity) {
  list_.add(sample, clap_hosting::note_event(type, key, velocity, 0, channel));
}

void EventList::add_midi(uint64_t sample, uint8_t status, uint8_t data1, uint8_t data2) {
  list_.add(sample, clap_hosting::midi_event(status, data1, data2));
}

void EventList::add_param_value(uint64_t sample, clap_id param_id, void* cookie, double value) {
  list_.add(sample, clap_hosting::param_value_event(param_id, value, cookie));
}

}  // namespace render
