/*
 * Builds the events a test host sends and judges the ones it gets back. Most input helpers make an
 * event without a time and hand the time to the list separately, while transport() fills in a
 * whole event and goes through add(), which takes the time from the header.
 */
#include "framework/clap/tests/host/event_lists.h"

#include "framework/clap_host/core_events.h"

namespace clap_test {

void InputEvents::note(std::uint16_t type, std::uint32_t time, std::int16_t key, double velocity,
                       std::int16_t port, std::int16_t channel, std::uint16_t space) {
  list_.add(time, clap_hosting::note_event(type, key, velocity, port, channel, space));
}

void InputEvents::midi(std::uint32_t time, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                       std::uint16_t port) {
  list_.add(time, clap_hosting::midi_event(b0, b1, b2, port));
}

void InputEvents::param_value(std::uint32_t time, clap_id id, double value, void* cookie,
                              std::uint16_t space) {
  list_.add(time, clap_hosting::param_value_event(id, value, cookie, space));
}

void InputEvents::param_mod(std::uint32_t time, clap_id id, double amount, void* cookie) {
  list_.add(time, clap_hosting::param_mod_event(id, amount, cookie));
}

void InputEvents::transport(std::uint32_t time) {
  clap_event_transport_t event{};
  event.header = {sizeof(event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  event.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
  event.tempo = 120.0;
  event.tsig_num = 4;
  event.tsig_denom = 4;
  add(event);
}

std::vector<std::string> OutputEvents::check(std::uint32_t frames) const {
  std::vector<std::string> errors;
  std::uint32_t last = 0;
  for (const auto& event : pushed()) {
    if (event.time < last) errors.push_back("output events out of time order");
    // A call with zero frames has no block to overrun, so only order and type count then.
    if (event.time >= frames && frames > 0) errors.push_back("output event past the block");
    if (event.type == CLAP_EVENT_TRANSPORT) errors.push_back("output transport event");
    // Follows the latest event even after a fault: times 10, 5, 7 give one error, at 5.
    last = event.time;
  }
  return errors;
}

}  // namespace clap_test
