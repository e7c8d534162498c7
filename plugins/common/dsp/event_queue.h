// The tracker's delayed event queue: 64 slots used as a circular FIFO; pushing onto a full queue
// drops the oldest event. [audio thread; fixed size, never allocates]
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dsp {

enum class EventKind : std::uint8_t { GateOpen = 0, GateClose = 1, NoteOn = 2, NoteOff = 3 };

struct TrackerEvent {
  std::uint64_t time = 0;  // the tracker's clock when the event was queued
  EventKind kind = EventKind::GateOpen;
  std::uint8_t note = 0;  // 0 … 127, for NoteOn and NoteOff only
};

class EventQueue {
 public:
  static constexpr std::uint64_t kCapacity = 64;

  void push(const TrackerEvent& event) {
    if (len_ == kCapacity) {
      head_ = (head_ + 1) % kCapacity;
      --len_;
    }
    slots_[(head_ + len_) % kCapacity] = event;
    ++len_;
  }
  bool empty() const { return len_ == 0; }
  std::uint64_t size() const { return len_; }
  std::uint64_t head() const { return head_; }
  // The oldest event; only while not empty.
  const TrackerEvent& front() const { return slots_[head_]; }
  void pop() {
    head_ = (head_ + 1) % kCapacity;
    --len_;
  }
  // Empties the queue; the head stays where it is.
  void clear() { len_ = 0; }

 private:
  std::array<TrackerEvent, kCapacity> slots_{};
  std::uint64_t head_ = 0;  // 0 … 63
  std::uint64_t len_ = 0;   // 0 … 64
};

}  // namespace dsp
