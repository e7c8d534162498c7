/*
 * Packs event structs of differing sizes into one vector of 64-bit words, with an index that
 * records each event's sample and first word, and serves them through the two CLAP callbacks. A
 * chosen view is the index range from begin_ up to, not including, end_; the as-added view ignores
 * that range. Choosing a view overwrites the time in the stored copies, while the samples in the
 * index stay as they were added.
 */
#include "framework/clap_host/input_event_list.h"

#include <cstring>

namespace clap_hosting {

InputEventList::InputEventList() : list_{this, count, get} {}

void InputEventList::clear() {
  words_.clear();
  held_.clear();
  selected_ = false;
  begin_ = 0;
  end_ = 0;
}

void InputEventList::add_bytes(std::uint64_t sample, const void* event, std::size_t size) {
  const std::size_t word = words_.size();
  // Rounds up to whole words, so a 17-byte event takes 3. Growth may move the storage, which is
  // why the index holds offsets; pointers got from the list do not survive an add.
  words_.resize(word + (size + 7) / 8);
  std::memcpy(&words_[word], event, size);
  held_.push_back({sample, word});
  header(held_.size() - 1)->time = static_cast<std::uint32_t>(sample);
}

clap_event_header_t* InputEventList::header(std::size_t index) {
  return reinterpret_cast<clap_event_header_t*>(&words_[held_[index].word]);
}

const clap_event_header_t* InputEventList::header(std::size_t index) const {
  return reinterpret_cast<const clap_event_header_t*>(&words_[held_[index].word]);
}

void InputEventList::select_block(std::uint64_t start, std::uint32_t frames) {
  const std::uint64_t stop = start + frames;
  selected_ = true;
  // Resumes where the last block ended, so a run of blocks walks the list once. With events at 10
  // and 70, a first block of 64 frames from 64 skips the one at 10 and shows the other at time 6.
  begin_ = end_;
  while (begin_ < held_.size() && held_[begin_].sample < start) ++begin_;
  end_ = begin_;
  for (; end_ < held_.size() && held_[end_].sample < stop; ++end_) {
    header(end_)->time = static_cast<std::uint32_t>(held_[end_].sample - start);
  }
}

void InputEventList::select_all() {
  selected_ = true;
  begin_ = 0;
  end_ = held_.size();
  for (std::size_t i = 0; i < end_; ++i) header(i)->time = 0;
}

std::uint32_t InputEventList::count(const clap_input_events_t* list) {
  const auto& self = *static_cast<const InputEventList*>(list->ctx);
  return static_cast<std::uint32_t>(self.selected_ ? self.end_ - self.begin_ : self.held_.size());
}

const clap_event_header_t* InputEventList::get(const clap_input_events_t* list,
                                               std::uint32_t index) {
  const auto& self = *static_cast<const InputEventList*>(list->ctx);
  // Checked against the current view, so an index past a block gives null even when later events
  // are held.
  if (index >= count(list)) return nullptr;
  return self.header((self.selected_ ? self.begin_ : 0) + index);
}

}  // namespace clap_hosting
