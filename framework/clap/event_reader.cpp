/*
 * Turns raw CLAP events into parameter updates and NoteEvents. apply_param_events scans a whole
 * list and writes to the ParamSet, while read_note converts one event at a time and leaves its
 * placement in the block to the caller. MIDI bytes go through the caller's MidiNoteDecoder, whose
 * running status persists between calls, so events must be passed in order.
 */
#include "framework/clap/event_reader.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

template <typename Event>
const Event* as(const clap_event_header_t& header) {
  // A size too small for Event gives null, so no field past the end of a short event is read.
  return header.size >= sizeof(Event) ? reinterpret_cast<const Event*>(&header) : nullptr;
}

float clamp_velocity(double velocity) {
  // std::clamp would pass NaN through, as every ordered comparison with it is false.
  return std::isnan(velocity) ? 0.0f : static_cast<float>(std::clamp(velocity, 0.0, 1.0));
}

std::optional<NoteEvent> read_clap_note(const clap_event_note_t& event, NoteKind kind) {
  if (event.key < 0 || event.key > 127) return std::nullopt;  // -1 is a wildcard: no one key
  // Unlike the key, a port of -1 is accepted as a wildcard.
  if (event.port_index != 0 && event.port_index != -1) return std::nullopt;
  return NoteEvent{0, kind, static_cast<std::uint8_t>(event.key), clamp_velocity(event.velocity)};
}

}  // namespace

void apply_param_events(const clap_input_events_t* events, const ParamSet& params) {
  if (events == nullptr || events->size == nullptr || events->get == nullptr) return;
  const std::uint32_t size = events->size(events);
  for (std::uint32_t i = 0; i < size; ++i) {
    const clap_event_header_t* header = events->get(events, i);
    if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID) continue;
    if (header->type == CLAP_EVENT_PARAM_VALUE) {
      if (const auto* event = as<clap_event_param_value_t>(*header)) {
        if (Param* param = params.find(event->param_id)) param->set_host_value(event->value);
      }
    } else if (header->type == CLAP_EVENT_PARAM_MOD) {
      if (const auto* event = as<clap_event_param_mod_t>(*header)) {
        if (Param* param = params.find(event->param_id)) param->set_modulation(event->amount);
      }
    }
  }
}

std::optional<NoteEvent> MidiNoteDecoder::decode(const std::uint8_t (&data)[3]) {
  std::uint8_t status = data[0];
  std::uint8_t key = data[1];
  std::uint8_t velocity = data[2];
  if (status >= 0xF8) return std::nullopt;  // real-time messages leave running status alone
  if (status >= 0xF0) {                     // system common messages cancel it
    running_status_ = 0;
    return std::nullopt;
  }
  if (status >= 0x80) {
    // Stored for every channel message, not just notes, so data bytes that follow a controller
    // message are not mistaken for notes.
    running_status_ = status;
  } else {
    if (running_status_ == 0) return std::nullopt;
    // Without a status byte the data sits one place early: after 90 3C 64, an event starting 40 64
    // gives key 0x40 and velocity 0x64.
    velocity = key;
    key = status;
    status = running_status_;
  }
  if (key > 127 || velocity > 127) return std::nullopt;
  const float v = static_cast<float>(velocity) / 127.0f;
  // The mask drops the channel, so 0x90 to 0x9F all take the same case.
  switch (status & 0xF0) {
    case 0x90:
      return NoteEvent{0, NoteKind::On, key, v};
    case 0x80:
      return NoteEvent{0, NoteKind::Off, key, v};
    default:
      return std::nullopt;
  }
}

// Event types are numbered per space, so the caller must have checked for the core space first.
std::optional<NoteEvent> read_note(const clap_event_header_t& header, MidiNoteDecoder& midi) {
  switch (header.type) {
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_NOTE_OFF:
    case CLAP_EVENT_NOTE_CHOKE: {
      const auto* event = as<clap_event_note_t>(header);
      if (event == nullptr) return std::nullopt;
      const NoteKind kind = header.type == CLAP_EVENT_NOTE_ON    ? NoteKind::On
                            : header.type == CLAP_EVENT_NOTE_OFF ? NoteKind::Off
                                                                 : NoteKind::Choke;
      return read_clap_note(*event, kind);
    }
    case CLAP_EVENT_MIDI: {
      const auto* event = as<clap_event_midi_t>(header);
      if (event == nullptr || event->port_index != 0) return std::nullopt;
      return midi.decode(event->data);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace fw
