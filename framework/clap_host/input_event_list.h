// Input events for process and params.flush, held in the order added, each at a sample position,
// and shown to the plug-in in one of three views: until another is chosen, every event as added
// at its own position (which then is its time in the block); select_block, the events of one
// block with times relative to its start; select_all, every event at time 0, the shape
// params.flush expects. Events of any type are copied whole. Adding allocates; choosing a view
// and reading the list do not, so those may run on the audio thread.
// [the thread that calls the plug-in]
#pragma once

#include <clap/events.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace clap_hosting {

class InputEventList {
 public:
  InputEventList();
  InputEventList(const InputEventList&) = delete;
  InputEventList& operator=(const InputEventList&) = delete;

  const clap_input_events_t* clap() const { return &list_; }
  // Events held, whichever the view.
  std::size_t size() const { return held_.size(); }
  // Drops every event and returns to the as-added view.
  void clear();

  // Holds a copy of `event` (a CLAP event struct, header first) at `sample`. For select_block,
  // samples must not decrease.
  template <typename Event>
  void add(std::uint64_t sample, const Event& event) {
    static_assert(std::is_trivially_copyable_v<Event> &&
                  sizeof(Event) >= sizeof(clap_event_header_t));
    add_bytes(sample, &event, sizeof(Event));
  }

  // Shows the events of [start, start + frames); each block must start where the last one ended
  // or later.
  void select_block(std::uint64_t start, std::uint32_t frames);
  // Shows every event, all at time 0.
  void select_all();

 private:
  struct Held {
    std::uint64_t sample;
    std::size_t word;  // where its bytes start in words_
  };

  void add_bytes(std::uint64_t sample, const void* event, std::size_t size);
  clap_event_header_t* header(std::size_t index);
  const clap_event_header_t* header(std::size_t index) const;
  static std::uint32_t count(const clap_input_events_t* list);
  static const clap_event_header_t* get(const clap_input_events_t* list, std::uint32_t index);

  clap_input_events_t list_;
  std::vector<std::uint64_t> words_;  // every event from an 8-byte boundary, as CLAP aligns them
  std::vector<Held> held_;
  bool selected_ = false;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace clap_hosting
