// Nothing allocates after Tracker construction: a replaced global operator new / delete counts
// every allocation in this executable; a positive control shows the counter works.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "common/dsp/tests/test_signals.h"
#include "common/dsp/tests/tracker_harness.h"
#include "common/dsp/tracker.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESSORK_ALLOC_COUNTING 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TESSORK_ALLOC_COUNTING 0
#endif
#endif
#ifndef TESSORK_ALLOC_COUNTING
#define TESSORK_ALLOC_COUNTING 1
#endif

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

#if TESSORK_ALLOC_COUNTING
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace dsp {
namespace {

class Sink final : public PitchSink {
 public:
  void retune(float note, bool) override { last = note, ++calls; }
  void bend(float note) override { last = note, ++calls; }
  float last = 0.0f;
  long calls = 0;
};

TEST(Allocation, TheCounterSeesAnAllocation) {
  if (!TESSORK_ALLOC_COUNTING) GTEST_SKIP() << "allocation counting is off under sanitizers";
  const long before = g_allocations.load();
  auto* v = new std::vector<float>(100);
  const long after = g_allocations.load();
  delete v;
  EXPECT_GE(after - before, 2);  // the vector object and its buffer
}

TEST(Allocation, NothingAllocatesAfterConstruction) {
  if (!TESSORK_ALLOC_COUNTING) GTEST_SKIP() << "allocation counting is off under sanitizers";
  // Material made before the counted region: a saw melody, noise, silence and bad samples.
  std::vector<float> x;
  for (const double hz : {55.0, 82.4, 110.0, 65.4, 220.0, 30.0, 500.0}) {
    const auto part = test::saw(hz, 48000.0, 24000);
    x.insert(x.end(), part.begin(), part.end());
  }
  const auto hiss = test::noise(3, 24000);
  x.insert(x.end(), hiss.begin(), hiss.end());
  x.insert(x.end(), 24000, 0.0f);
  x[1000] = std::numeric_limits<float>::quiet_NaN();
  x[2000] = std::numeric_limits<float>::infinity();

  Tracker tracker(48000.0f);
  Sink sink;
  const long before = g_allocations.load();
  for (int round = 0; round < 6; ++round) {
    const Source source = round % 3 == 0   ? Source::Audio
                          : round % 3 == 1 ? Source::MIDI
                                           : Source::Note;
    tracker.configure(-42.0f, source, Pitch{round % 2 == 1, Scale::Major, 33}, round % 2 == 0);
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (i % 2400 == 0) tracker.note_on(static_cast<std::uint8_t>(30 + i % 40));
      if (i % 3600 == 0) tracker.note_off(static_cast<std::uint8_t>(30 + i % 40));
      tracker.process(x[i], sink);
    }
    (void)tracker.analyse();
    tracker.reset();
  }
  const long after = g_allocations.load();
  EXPECT_EQ(after - before, 0);
  EXPECT_GT(sink.calls, 0);
}

}  // namespace
}  // namespace dsp
