// A bounded queue from one producer thread to one consumer thread whose push never waits: when
// the queue is full, the push drops the oldest record. Records are stored as arrays of atomic
// words; a pop that races an overwrite of its slot may read a torn copy, but then its claim of the
// slot (a compare-and-swap of the read index) fails and it retries, so torn copies never escape.
// Indices are 64-bit and only grow, so they never wrap back to an earlier value. Nothing is
// allocated after construction and nothing blocks.
// push: [producer thread]  pop: [consumer thread]
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace fw {

template <typename T, std::size_t Capacity>
class SpscQueue {
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                "records cross threads as raw words");
  static_assert(Capacity >= 1);

 public:
  static constexpr std::size_t capacity() { return Capacity; }

  void push(const T& value) {
    const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    std::uint64_t head = head_.load(std::memory_order_acquire);
    if (tail - head == Capacity) {
      // Full: retire the oldest record. Failure means the consumer just took it, which frees the
      // slot as well; either way the consumer's reads of that slot are over before we write it.
      head_.compare_exchange_strong(head, head + 1, std::memory_order_acq_rel,
                                    std::memory_order_acquire);
    }
    Words words{};
    std::memcpy(words.data(), static_cast<const void*>(&value), sizeof(T));
    auto& slot = slots_[tail % Capacity];
    for (std::size_t i = 0; i < kWords; ++i) slot[i].store(words[i], std::memory_order_relaxed);
    tail_.store(tail + 1, std::memory_order_release);
  }

  std::optional<T> pop() {
    std::uint64_t head = head_.load(std::memory_order_acquire);
    for (;;) {
      if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
      Words words{};
      const auto& slot = slots_[head % Capacity];
      for (std::size_t i = 0; i < kWords; ++i) words[i] = slot[i].load(std::memory_order_relaxed);
      if (head_.compare_exchange_weak(head, head + 1, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        T value;
        std::memcpy(static_cast<void*>(&value), words.data(), sizeof(T));
        return value;
      }
    }
  }

 private:
  static constexpr std::size_t kWords =
      (sizeof(T) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
  using Words = std::array<std::uint64_t, kWords>;

  std::array<std::array<std::atomic<std::uint64_t>, kWords>, Capacity> slots_{};
  alignas(64) std::atomic<std::uint64_t> head_{0};  // next record to pop
  alignas(64) std::atomic<std::uint64_t> tail_{0};  // next record to push; producer writes only
};

}  // namespace fw
