#include "framework/clap/tests/host/event_lists.h"

namespace clap_test {

InputEvents::InputEvents() : list_{this, count, get} {}

std::uint32_t InputEvents::count(const clap_input_events_t* list) {
  return static_cast<std::uint32_t>(static_cast<const InputEvents*>(list->ctx)->events_.size());
}

const clap_event_header_t* InputEvents::get(const clap_input_events_t* list, std::uint32_t index) {
  const auto& events = static_cast<const InputEvents*>(list->ctx)->events_;
  return index < events.size() ? reinterpret_cast<const clap_event_header_t*>(events[index].get())
                               : nullptr;
}

void InputEvents::note(std::uint16_t type, std::uint32_t time, std::int16_t key, double velocity,
                       std::int16_t port, std::int16_t channel, std::uint16_t space) {
  clap_event_note_t event{};
  event.header = {sizeof(event), time, space, type, 0};
  event.note_id = -1;
  event.port_index = port;
  event.channel = channel;
  event.key = key;
  event.velocity = velocity;
  add(event);
}

void InputEvents::midi(std::uint32_t time, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                       std::uint16_t port) {
  clap_event_midi_t event{};
  event.header = {sizeof(event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
  event.port_index = port;
  event.data[0] = b0;
  event.data[1] = b1;
  event.data[2] = b2;
  add(event);
}

void InputEvents::param_value(std::uint32_t time, clap_id id, double value, void* cookie,
                              std::uint16_t space) {
  clap_event_param_value_t event{};
  event.header = {sizeof(event), time, space, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = id;
  event.cookie = cookie;
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  event.value = value;
  add(event);
}

void InputEvents::param_mod(std::uint32_t time, clap_id id, double amount, void* cookie) {
  clap_event_param_mod_t event{};
  event.header = {sizeof(event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD, 0};
  event.param_id = id;
  event.cookie = cookie;
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  event.amount = amount;
  add(event);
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

// Room reserved up front, so pushes inside process allocate nothing in the host either.
OutputEvents::OutputEvents() : list_{this, try_push} {
  pushed_.reserve(4096);
}

bool OutputEvents::try_push(const clap_output_events_t* list, const clap_event_header_t* event) {
  if (event == nullptr) return false;
  Pushed pushed{event->type, event->time};
  if (event->space_id == CLAP_CORE_EVENT_SPACE_ID) {
    if (event->type == CLAP_EVENT_PARAM_VALUE) {
      const auto* value = reinterpret_cast<const clap_event_param_value_t*>(event);
      pushed.param_id = value->param_id;
      pushed.value = value->value;
    } else if (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
               event->type == CLAP_EVENT_PARAM_GESTURE_END) {
      pushed.param_id = reinterpret_cast<const clap_event_param_gesture_t*>(event)->param_id;
    }
  }
  static_cast<OutputEvents*>(list->ctx)->pushed_.push_back(pushed);
  return true;
}

std::vector<std::string> OutputEvents::check(std::uint32_t frames) const {
  std::vector<std::string> errors;
  std::uint32_t last = 0;
  for (const auto& event : pushed_) {
    if (event.time < last) errors.push_back("output events out of time order");
    if (event.time >= frames && frames > 0) errors.push_back("output event past the block");
    if (event.type == CLAP_EVENT_TRANSPORT) errors.push_back("output transport event");
    last = event.time;
  }
  return errors;
}

}  // namespace clap_test
