/*
 * Builds CLAP events by value, each with a header describing its own size and type. Both parameter
 * events go through one template, which fills the fields they share before the caller adds the
 * value or amount.
 */
#include "framework/clap_host/core_events.h"

namespace clap_hosting {
namespace {

// A value or a modulation addresses every note, port, channel and key of the parameter.
template <typename Event>
Event param_event(std::uint16_t type, std::uint16_t space, clap_id id, void* cookie) {
  Event event{};
  // The header order is size, time, space, type and flags. The size must be that of the full
  // event, not of the header, since readers use it to copy or skip events of differing types.
  event.header = {sizeof(event), 0, space, type, 0};
  event.param_id = id;
  event.cookie = cookie;
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  return event;
}

}  // namespace

clap_event_note_t note_event(std::uint16_t type, std::int16_t key, double velocity,
                             std::int16_t port, std::int16_t channel, std::uint16_t space) {
  clap_event_note_t event{};
  event.header = {sizeof(event), 0, space, type, 0};
  // No note id is given, so the note is identified by port, channel and key.
  event.note_id = -1;
  event.port_index = port;
  event.channel = channel;
  event.key = key;
  event.velocity = velocity;
  return event;
}

clap_event_midi_t midi_event(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                             std::uint16_t port) {
  clap_event_midi_t event{};
  event.header = {sizeof(event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
  event.port_index = port;
  event.data[0] = b0;
  event.data[1] = b1;
  event.data[2] = b2;
  return event;
}

clap_event_param_value_t param_value_event(clap_id id, double value, void* cookie,
                                           std::uint16_t space) {
  auto event = param_event<clap_event_param_value_t>(CLAP_EVENT_PARAM_VALUE, space, id, cookie);
  event.value = value;
  return event;
}

clap_event_param_mod_t param_mod_event(clap_id id, double amount, void* cookie) {
  auto event = param_event<clap_event_param_mod_t>(CLAP_EVENT_PARAM_MOD, CLAP_CORE_EVENT_SPACE_ID,
                                                   id, cookie);
  event.amount = amount;
  return event;
}

}  // namespace clap_hosting
