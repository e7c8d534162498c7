// Nothing the framework does on the audio thread allocates, counted by the replaced global
// operator new that this executable exports to the fixture plug-in.
#include <clap/process.h>
#include <gtest/gtest.h>

#include <random>

#include "framework/clap/tests/host/memory_streams.h"
#include "framework/clap/tests/host/plugin_under_test.h"
#include "framework/params/param_id.h"
#include "tests/support/allocation_counter.h"

namespace {

using clap_test::AudioBlock;
using clap_test::InputEvents;

// A load reads from bytes the host holds already and the host allocates nothing while it runs, so
// what is counted comes from inside the plug-in.
TEST(Allocation, CounterSeesAllocationsInsideThePlugin) {
  clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  clap_test::TestHost host;
  clap_test::PluginUnderTest plugin(library, host);
  const auto saved = plugin.save();
  ASSERT_TRUE(saved);
  clap_test::InputStream stream(*saved);
  bool loaded = false;
  EXPECT_GT(test_support::allocations_during(
                [&] { loaded = plugin.ext().state->load(plugin.plugin(), stream.clap()); }),
            0)
      << "positive control: loading parses a text";
  EXPECT_TRUE(loaded);
}

TEST(Allocation, ProcessAllocatesNothing) {
  clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  clap_test::TestHost host;
  clap_test::PluginUnderTest plugin(library, host);
  ASSERT_TRUE(plugin.activate(48000, 1, 512));
  ASSERT_TRUE(plugin.start_processing());
  AudioBlock block(2, 512, false);
  // The fixed seed gives the same values and keys on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  InputEvents events;
  // Times run 0, 10, ... 510, which makes 52 rounds of four events. The notes come in both
  // dialects, CLAP and MIDI, so both decoding paths are counted.
  for (std::uint32_t t = 0; t < 512; t += 10) {
    events.param_value(t, fw::param_hash("gain"), (rng() % 100) / 100.0);
    events.param_mod(t, fw::param_hash("gain"), 0.01);
    events.note(CLAP_EVENT_NOTE_ON, t, static_cast<std::int16_t>(rng() % 128), 1.0);
    events.midi(t, 0x80, 60, 0);
    // Adds transport events at 0, 100, ... 500; those after 0 cut the block, so process also runs
    // with several pieces.
    if (t % 100 == 0) events.transport(t);
  }
  clap_test::OutputEvents out;
  const clap_process_t process{
      0, 512,           nullptr,   block.input_buffer(), block.output_buffer(), 1,
      1, events.clap(), out.clap()};
  long total = 0;
  // process and reset belong to the audio thread and check for it, so both are called through
  // audio().
  plugin.audio().run([&] {
    for (int i = 0; i < 50; ++i) {
      total += test_support::allocations_during(
          [&] { plugin.plugin()->process(plugin.plugin(), &process); });
      // Resetting after each block covers the second audio-thread call and clears the signal state
      // before the next round. Only the calls themselves are counted, and the assertion waits
      // until the loop is over.
      total += test_support::allocations_during([&] { plugin.plugin()->reset(plugin.plugin()); });
    }
  });
  EXPECT_EQ(total, 0);
}

}  // namespace
