/*
 * Checks SpscQueue first on one thread, where the drop-oldest results are exact, and then with a
 * real producer and consumer racing over two slots. How many records survive the race depends on
 * timing, so that test checks only what must hold in each run: whole records, rising sequence
 * numbers and the arrival of the last one.
 */
#include "framework/sync/spsc_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace fw {
namespace {

TEST(SpscQueue, PopsInOrderAndOverwritesTheOldestWhenFull) {
  struct Row {
    const char* name;
    std::vector<int> pushes;
    std::vector<int> expected;
  };
  const std::array<Row, 4> rows = {{
      {"empty", {}, {}},
      {"one", {7}, {7}},
      {"exactly full", {1, 2}, {1, 2}},
      {"three into two keeps the newest two", {1, 2, 3, 4, 5}, {4, 5}},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SpscQueue<int, 2> queue;
    // With 1 to 5 pushed into two slots, 3 retires 1, 4 retires 2 and 5 retires 3, leaving 4 and
    // 5.
    for (int v : row.pushes) queue.push(v);
    std::vector<int> popped;
    while (auto v = queue.pop()) popped.push_back(*v);
    EXPECT_EQ(popped, row.expected);
    EXPECT_FALSE(queue.pop().has_value());
  }
}

TEST(SpscQueue, InterleavedPushAndPopKeepOrder) {
  SpscQueue<int, 2> queue;
  queue.push(1);
  EXPECT_EQ(queue.pop(), 1);
  queue.push(2);
  queue.push(3);
  // The queue holds 2 and 3 here, so this push retires 2 and the next pop gives 3.
  queue.push(4);
  EXPECT_EQ(queue.pop(), 3);
  queue.push(5);
  EXPECT_EQ(queue.pop(), 4);
  EXPECT_EQ(queue.pop(), 5);
  EXPECT_EQ(queue.pop(), std::nullopt);
}

// A record of several words whose fields all derive from one sequence number, so a copy torn
// between two records shows up as inconsistent fields.
struct Record {
  std::uint64_t seq = 0;
  std::uint64_t twice = 0;
  std::uint64_t inverted = 0;
  float as_float = 0.0f;
  bool odd = false;
};

Record make_record(std::uint64_t seq) {
  // The remainder stays below 1000, which a float holds exactly, so comparing with == is sound.
  return {seq, seq * 2, ~seq, static_cast<float>(seq % 1000), (seq & 1) != 0};
}

bool consistent(const Record& r) {
  const Record expected = make_record(r.seq);
  return r.twice == expected.twice && r.inverted == expected.inverted &&
         r.as_float == expected.as_float && r.odd == expected.odd;
}

TEST(SpscQueue, TwoThreadsNeverSeeATornOrReorderedRecord) {
  constexpr std::uint64_t kRecords = 200'000;
  SpscQueue<Record, 2> queue;
  std::atomic<bool> done{false};
  std::uint64_t received = 0;
  std::uint64_t last = 0;
  bool torn = false;
  bool reordered = false;
  std::thread consumer([&] {
    for (;;) {
      // Read before draining: if the flag were read afterwards, records pushed between the last
      // empty pop and the flag would be left behind.
      const bool finished = done.load(std::memory_order_acquire);
      while (auto r = queue.pop()) {
        torn |= !consistent(*r);
        // Gaps are allowed, since a full queue drops records; only a number that fails to rise is
        // an error.
        reordered |= received > 0 && r->seq <= last;
        last = r->seq;
        ++received;
      }
      if (finished) return;
    }
  });
  for (std::uint64_t seq = 1; seq <= kRecords; ++seq) queue.push(make_record(seq));
  done.store(true, std::memory_order_release);
  consumer.join();
  EXPECT_FALSE(torn);
  EXPECT_FALSE(reordered);
  EXPECT_EQ(last, kRecords) << "the newest record must always arrive";
  EXPECT_GT(received, 0u);
  EXPECT_LE(received, kRecords);
}

}  // namespace
}  // namespace fw
