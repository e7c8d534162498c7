// Core-space events as a host builds them, at time 0: the list that holds an event gives it its
// time. Parameter events address every note, port, channel and key (-1); notes carry no note id.
// [any]
#pragma once

#include <clap/events.h>

#include <cstdint>

namespace clap_hosting {

clap_event_note_t note_event(std::uint16_t type, std::int16_t key, double velocity,
                             std::int16_t port = 0, std::int16_t channel = 0,
                             std::uint16_t space = CLAP_CORE_EVENT_SPACE_ID);
clap_event_midi_t midi_event(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                             std::uint16_t port = 0);
clap_event_param_value_t param_value_event(clap_id id, double value, void* cookie = nullptr,
                                           std::uint16_t space = CLAP_CORE_EVENT_SPACE_ID);
clap_event_param_mod_t param_mod_event(clap_id id, double amount, void* cookie = nullptr);

}  // namespace clap_hosting
