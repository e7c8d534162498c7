#pragma once
// Input events for the plug-in, held with absolute sample positions and handed over one block
// at a time with block-relative times; plus an output list that accepts and drops everything
// (an offline render records no automation). [the thread that calls the plug-in]

#include <clap/events.h>

#include <cstdint>
#include <vector>

namespace render {

class EventList {
 public:
  EventList();
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  // Events must be added in non-decreasing sample order.
  void add_note(uint64_t sample, uint16_t type, int16_t channel, int16_t key, double velocity);
  void add_midi(uint64_t sample, uint8_t status, uint8_t data1, uint8_t data2);
  void add_param_value(uint64_t sample, clap_id param_id, void* cookie, double value);

  // Exposes the events of [start, start + frames); blocks must move forward.
  void select_block(uint64_t start, uint32_t frames);
  // Exposes every event, all at time 0: the shape params.flush expects.
  void select_all();

  const clap_input_events_t* input() const { return &input_; }
  static const clap_output_events_t* discarding_output();

 private:
  struct Stored {
    uint64_t sample;
    union {
      clap_event_header_t header;
      clap_event_note_t note;
      clap_event_midi_t midi;
      clap_event_param_value_t param;
    };
  };

  static uint32_t input_size(const clap_input_events_t* list);
  static const clap_event_header_t* input_get(const clap_input_events_t* list, uint32_t index);
  static clap_event_header_t make_header(uint32_t size, uint16_t type);

  std::vector<Stored> events_;
  size_t begin_ = 0;
  size_t end_ = 0;
  clap_input_events_t input_;
};

}  // namespace render
