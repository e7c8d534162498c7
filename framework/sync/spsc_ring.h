// A bounded lock-free queue from one producer thread to one consumer thread that never drops:
// a push into a full ring fails and the producer decides what to do. Records are trivially
// copyable; indices are 64-bit and only grow. Nothing is allocated after construction.
// try_push: [producer]  front, drop_front, pop: [consumer]
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace fw {

template <typename T, std::size_t Capacity>
class SpscRing {
  static_assert(std::is_trivially_copyable_v<T>);
  static_assert(Capacity >= 1);

 public:
  bool try_push(const T& value) {
    const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    slots_[tail % Capacity] = value;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // The oldest record, left in place until drop_front: a consumer that cannot hand it on yet
  // keeps it.
  std::optional<T> front() const {
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    return slots_[head % Capacity];
  }
  void drop_front() {
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    if (head != tail_.load(std::memory_order_acquire))
      head_.store(head + 1, std::memory_order_release);
  }

  std::optional<T> pop() {
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    const T value = slots_[head % Capacity];
    head_.store(head + 1, std::memory_order_release);
    return value;
  }

 private:
  std::array<T, Capacity> slots_{};
  alignas(64) std::atomic<std::uint64_t> head_{0};  // consumer writes
  alignas(64) std::atomic<std::uint64_t> tail_{0};  // producer writes
};

}  // namespace fw
