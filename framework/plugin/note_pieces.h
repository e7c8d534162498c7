// Cutting a host block into processor calls. Note events are sample-accurate: each goes to the
// call that covers its sample, with its offset relative to that call. A block is cut only where
// the format asks (a CLAP transport event) or where more notes arrive than one call holds, so
// none is lost. Hosts must send events in time order; times are clamped into the block and into
// that order, so ours stay ordered whatever a host sends. [audio, or main while inactive]
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/plugin/processor.h"

namespace fw {

class NotePieces {
 public:
  // More notes than this in one piece cut the piece early.
  static constexpr std::size_t kMaxNotes = 1024;

  // Begins a block of `frames` > 0 samples. Each `Run` below is called as
  // run(start, frames, notes) for consecutive pieces covering the block.
  void start(std::uint32_t frames) {
    frames_ = frames;
    count_ = 0;
    start_ = 0;
    last_ = 0;
  }
  template <typename Run>
  void add(std::uint32_t time, NoteEvent note, Run& run);
  // Ends the current piece at `time`, if the piece is not empty there.
  template <typename Run>
  void cut(std::uint32_t time, Run& run);
  // Ends the block.
  template <typename Run>
  void finish(Run& run) {
    finish_piece(frames_, run);
  }

 private:
  std::uint32_t clamp(std::uint32_t time) {
    last_ = time < last_ ? last_ : (time < frames_ ? time : frames_ - 1);
    return last_;
  }
  template <typename Run>
  void finish_piece(std::uint32_t end, Run& run);

  std::array<NoteEvent, kMaxNotes> notes_{};  // offsets absolute in the block until a piece ends
  std::size_t count_ = 0;
  std::uint32_t frames_ = 0;
  std::uint32_t start_ = 0;
  std::uint32_t last_ = 0;
};

template <typename Run>
void NotePieces::add(std::uint32_t time, NoteEvent note, Run& run) {
  time = clamp(time);
  if (count_ == kMaxNotes && time > start_) finish_piece(time, run);
  if (count_ == kMaxNotes) return;  // more notes at one sample than a piece holds
  note.offset = time;
  notes_[count_++] = note;
}

template <typename Run>
void NotePieces::cut(std::uint32_t time, Run& run) {
  time = clamp(time);
  if (time > start_) finish_piece(time, run);
}

template <typename Run>
void NotePieces::finish_piece(std::uint32_t end, Run& run) {
  std::size_t due = 0;
  while (due < count_ && notes_[due].offset < end) notes_[due++].offset -= start_;
  run(start_, end - start_, std::span<const NoteEvent>(notes_.data(), due));
  for (std::size_t i = due; i < count_; ++i) notes_[i - due] = notes_[i];
  count_ -= due;
  start_ = end;
}

}  // namespace fw
