// Nothing allocates after Tracker construction, counted by the replaced global operator new of
// the shared allocation counter; a positive control shows the counter works.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tests/tracker_harness.h"
#include "common/dsp/tracker.h"
#include "tests/support/allocation_counter.h"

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
  std::vector<float>* v = nullptr;  // escapes the counted call, so no new/delete pair is elided
  const long allocations =
      test_support::allocations_during([&] { v = new std::vector<float>(100); });
  delete v;
  EXPECT_GE(allocations, 2);  // the vector object and its buffer
}

TEST(Allocation, NothingAllocatesAfterConstruction) {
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
  const long allocations = test_support::allocations_during([&] {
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
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(sink.calls, 0);
}

}  // namespace
}  // namespace dsp
