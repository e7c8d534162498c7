// Reading a block's CLAP input events. Parameter events (values and modulation, core space only)
// all apply before the block: automation is block-accurate. Note events of both dialects become
// NoteEvents in time order, sample-accurate; the block is cut into pieces only at transport
// events, each piece one processor call. Events of other spaces, wildcard or out-of-range keys
// and kinds the processor does not use are dropped. [audio, or main when the plug-in is inactive]
#pragma once

#include <clap/events.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "framework/clap/processor.h"
#include "framework/params/param_set.h"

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
  // More notes than this in one piece cut the piece early, so none is lost.
  static constexpr std::size_t kMaxNotes = 1024;

  // Calls run(start, frames, notes) for consecutive pieces covering [0, frames); note offsets
  // are relative to the piece. Nothing happens for an empty block.
  template <typename Run>
  void walk(const clap_input_events_t* events, std::uint32_t frames, Run&& run);
  void reset() { midi_.reset(); }

 private:
  template <typename Run>
  void finish_piece(std::uint32_t end, Run& run);

  std::array<NoteEvent, kMaxNotes> notes_{};  // offsets absolute in the block until a piece ends
  std::size_t count_ = 0;
  std::uint32_t start_ = 0;
  MidiNoteDecoder midi_;
};

template <typename Run>
void BlockWalker::walk(const clap_input_events_t* events, std::uint32_t frames, Run&& run) {
  if (frames == 0) return;
  count_ = 0;
  start_ = 0;
  const std::uint32_t size =
      events != nullptr && events->size != nullptr ? events->size(events) : 0;
  std::uint32_t last = 0;  // hosts must send events in time order; clamping keeps ours ordered
  for (std::uint32_t i = 0; i < size; ++i) {
    const clap_event_header_t* header = events->get(events, i);
    if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID) continue;
    const std::uint32_t time =
        header->time < last ? last : (header->time < frames ? header->time : frames - 1);
    if (header->type == CLAP_EVENT_TRANSPORT) {
      last = time;
      if (time > start_) finish_piece(time, run);
      continue;
    }
    auto note = read_note(*header, midi_);
    if (!note) continue;
    last = time;
    if (count_ == kMaxNotes && time > start_) finish_piece(time, run);
    if (count_ == kMaxNotes) continue;  // more notes at one sample than the buffer holds
    note->offset = time;
    notes_[count_++] = *note;
  }
  finish_piece(frames, run);
}

template <typename Run>
void BlockWalker::finish_piece(std::uint32_t end, Run& run) {
  std::size_t due = 0;
  while (due < count_ && notes_[due].offset < end) notes_[due++].offset -= start_;
  run(start_, end - start_, std::span<const NoteEvent>(notes_.data(), due));
  for (std::size_t i = due; i < count_; ++i) notes_[i - due] = notes_[i];
  count_ -= due;
  start_ = end;
}

}  // namespace fw
