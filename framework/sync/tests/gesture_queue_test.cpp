#include "framework/sync/gesture_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace fw {
namespace {

GestureEvent value_event(std::uint32_t n) {
  return {GestureEvent::Kind::Value, n, static_cast<double>(n), nullptr};
}

std::vector<std::uint32_t> drain(GestureQueue& queue) {
  std::vector<std::uint32_t> ids;
  while (const auto event = queue.front()) {
    ids.push_back(event->param_id);
    queue.drop_front();
  }
  return ids;
}

// A host that does not process for a while must still get every event, in order.
TEST(GestureQueue, KeepsEverythingInOrderBeyondTheRing) {
  GestureQueue queue;
  constexpr std::uint32_t kCount = 3 * GestureQueue::kRingSize + 17;
  for (std::uint32_t n = 0; n < kCount; ++n) queue.push(value_event(n));
  EXPECT_EQ(queue.waiting(), kCount - GestureQueue::kRingSize);

  std::vector<std::uint32_t> received;
  while (received.size() < kCount) {
    const auto batch = drain(queue);
    ASSERT_FALSE(batch.empty()) << "events stuck in the backlog";
    received.insert(received.end(), batch.begin(), batch.end());
    queue.retry();  // the next editor frame
  }
  for (std::uint32_t n = 0; n < kCount; ++n) ASSERT_EQ(received[n], n);
  EXPECT_EQ(queue.waiting(), 0u);
}

// A consumer whose host list refuses an event leaves it at the front for the next call.
TEST(GestureQueue, FrontStaysUntilDropped) {
  GestureQueue queue;
  queue.push(value_event(1));
  queue.push(value_event(2));
  EXPECT_EQ(queue.front()->param_id, 1u);
  EXPECT_EQ(queue.front()->param_id, 1u);
  queue.drop_front();
  EXPECT_EQ(queue.front()->param_id, 2u);
  queue.drop_front();
  EXPECT_FALSE(queue.front().has_value());
  queue.drop_front();  // on an empty queue: nothing happens
  queue.push(value_event(3));
  EXPECT_EQ(drain(queue), std::vector<std::uint32_t>{3});
}

TEST(GestureQueue, ProducerAndConsumerThreadsLoseNothing) {
  GestureQueue queue;
  constexpr std::uint32_t kCount = 200000;
  std::atomic<bool> done{false};
  std::vector<std::uint32_t> received;
  std::thread consumer([&] {
    for (;;) {
      const bool finished = done.load();
      const auto batch = drain(queue);
      received.insert(received.end(), batch.begin(), batch.end());
      if (finished && batch.empty()) return;
    }
  });
  for (std::uint32_t n = 0; n < kCount; ++n) queue.push(value_event(n));
  while (queue.waiting() > 0) queue.retry();
  done = true;
  consumer.join();
  ASSERT_EQ(received.size(), kCount);
  for (std::uint32_t n = 0; n < kCount; ++n) ASSERT_EQ(received[n], n);
}

}  // namespace
}  // namespace fw
