// Reading a block's CLAP input events. Parameter events (values and modulation, core space only)
// all apply before the block: automation is block-accurate. Note events of both dialects become
// NoteEvents in time order, sample-accurate; the block is cut into pieces only at transport
// events, each piece one processor call. Events of other spaces, wildcard or out-of-range keys
// and kinds the processor does not use are dropped. [audio, or main when the plug-in is inactive]
#pragma once

#include <clap/events.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/params/param_set.h"
#include "framework/plugin/note_pieces.h"
#include "framework/plugin/processor.h"

namespace fw {

void apply_param_events(const clap_input_events_t* events, const ParamSet& params);

// MIDI 1.0 note messages, with running status carried across events and blocks.
class MidiNoteDecoder {
 public:
  std::optional<NoteEvent> decode(const std::uint8_t (&data)[3]);
  void reset() { running_status_ = 0; }

 private:
  std::uint8_t running_status_ = 0;
};

// A note event of either dialect, offset left at 0; nothing for every other event.
std::optional<NoteEvent> read_note(const clap_event_header_t& header, MidiNoteDecoder& midi);

class BlockWalker {
 public:
  static constexpr std::size_t kMaxNotes = NotePieces::kMaxNotes;

  // Calls run(start, frames, notes) for consecutive pieces covering [0, frames); note offsets
  // are relative to the piece. Nothing happens for an empty block.
  template <typename Run>
  void walk(const clap_input_events_t* events, std::uint32_t frames, Run&& run);
  void reset() { midi_.reset(); }

 private:
  NotePieces pieces_;
  MidiNoteDecoder midi_;
};

template <typename Run>
void BlockWalker::walk(const clap_input_events_t* events, std::uint32_t frames, Run&& run) {
  if (frames == 0) return;
  pieces_.start(frames);
  const std::uint32_t size =
      events != nullptr && events->size != nullptr ? events->size(events) : 0;
  for (std::uint32_t i = 0; i < size; ++i) {
    const clap_event_header_t* header = events->get(events, i);
    if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID) continue;
    if (header->type == CLAP_EVENT_TRANSPORT) {
      pieces_.cut(header->time, run);
      continue;
    }
    if (auto note = read_note(*header, midi_)) pieces_.add(header->time, *note, run);
  }
  pieces_.finish(run);
}

}  // namespace fw
