// Parameter gestures from the editor to the host: begin, value and end events that the GUI thread
// produces and the thread that next runs process or params.flush hands to the host in the same
// order. The lock-free ring never drops or overwrites: when it is full (the host has not
// processed for a while), events wait in a backlog on the GUI thread, which may allocate, and
// move into the ring as it drains. So a host that processes rarely loses nothing, and the audio
// thread never waits or allocates.
// push, retry, waiting: [gui]  front, drop_front: [one consumer at a time: audio thread, or main
// thread while inactive]
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "framework/sync/spsc_ring.h"

namespace fw {

struct GestureEvent {
  enum class Kind : std::uint8_t { Begin, Value, End };
  Kind kind = Kind::Value;
  std::uint32_t param_id = 0;
  double value = 0.0;  // host value domain; Value events only
  void* cookie = nullptr;
};

class GestureQueue {
 public:
  static constexpr std::size_t kRingSize = 1024;

  // [gui] Queues `event` behind everything queued before it.
  void push(const GestureEvent& event) {
    retry();
    if (!backlog_.empty() || !ring_.try_push(event)) backlog_.push_back(event);
  }
  // [gui] Moves waiting events into the ring as far as it has room.
  void retry() {
    while (!backlog_.empty() && ring_.try_push(backlog_.front())) backlog_.pop_front();
  }
  // [gui] Events not yet in the ring.
  std::size_t waiting() const { return backlog_.size(); }

  // [consumer] The oldest event stays queued until drop_front, so one the host refuses is offered
  // again next time.
  std::optional<GestureEvent> front() const { return ring_.front(); }
  void drop_front() { ring_.drop_front(); }

 private:
  SpscRing<GestureEvent, kRingSize> ring_;
  std::deque<GestureEvent> backlog_;
};

}  // namespace fw
