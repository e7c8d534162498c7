// The held MIDI notes, oldest first, 16 at most: a 17th note forgets the oldest.
// [audio thread; fixed size, never allocates]
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dsp {

class NoteStack {
 public:
  static constexpr std::size_t kCapacity = 16;

  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  bool full() const { return len_ == kCapacity; }
  std::uint8_t operator[](std::size_t i) const { return notes_[i]; }
  // Only while not empty.
  std::uint8_t newest() const { return notes_[len_ - 1]; }

  // The place of `note`, or size() when it is not held.
  std::size_t find(std::uint8_t note) const {
    std::size_t i = 0;
    while (i < len_ && notes_[i] != note) ++i;
    return i;
  }
  // Removes the entry at `i`; the later entries move down one place.
  void remove_at(std::size_t i) {
    for (; i + 1 < len_; ++i) notes_[i] = notes_[i + 1];
    --len_;
  }
  // Appends `note` as the newest entry, dropping the oldest when full.
  void push(std::uint8_t note) {
    if (full()) remove_at(0);
    notes_[len_++] = note;
  }
  void clear() { len_ = 0; }

 private:
  std::array<std::uint8_t, kCapacity> notes_{};
  std::size_t len_ = 0;
};

}  // namespace dsp
