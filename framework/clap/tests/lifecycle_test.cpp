/*
 * Tests the plug-in's state machine: which calls it refuses, which orders it accepts, and how it
 * copes with an abrupt destroy or a bare host. Legal steps go through PluginUnderTest, whose
 * wrappers keep the host's flags in step and check each block. Illegal steps go straight to the
 * clap_plugin_t, so that the wrappers neither object nor lose track of the phase. Most tests end
 * by comparing the host's error list with an empty one, which shows that the plug-in itself broke
 * no host rule on the way.
 */
#include <clap/process.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "framework/clap/tests/fixture_session.h"

namespace fw {
namespace {

using clap_test::AudioBlock;
using clap_test::InputEvents;

// Calls process on the current thread with no phase, buffer or event checks, so it can be used
// where PluginUnderTest::process would not fit. A steady time of -1 is CLAP's way of saying that
// none is available.
clap_process_status raw_process(const clap_plugin_t* plugin, AudioBlock& block,
                                std::uint32_t frames) {
  InputEvents events;
  clap_test::OutputEvents out;
  const clap_process_t process{
      -1, frames,        nullptr,   block.input_buffer(), block.output_buffer(), 1,
      1,  events.clap(), out.clap()};
  return plugin->process(plugin, &process);
}

// Calls made in the wrong phase or on the wrong thread are refused and change nothing.
TEST(Lifecycle, RefusesCallsOutOfOrderOrOffTheirThread) {
  FixtureSession s;
  auto& plugin = s.plugin;
  const clap_plugin_t* p = plugin.plugin();
  ASSERT_NE(p, nullptr);
  AudioBlock block(2, 64, false);

  // The session's plug-in was already initialised when it was created, so this is the second init.
  EXPECT_FALSE(p->init(p)) << "init twice";
  plugin.audio().run(
      [&] { EXPECT_EQ(raw_process(p, block, 64), CLAP_PROCESS_ERROR) << "before activate"; });
  plugin.audio().run([&] { EXPECT_FALSE(p->start_processing(p)) << "before activate"; });
  plugin.audio().run([&] { EXPECT_FALSE(p->activate(p, 48000, 1, 64)) << "on the audio thread"; });

  struct Bad {
    const char* name;
    double rate;
    std::uint32_t min;
    std::uint32_t max;
  };
  // Each row breaks one rule just past its limit where there is one: 65 is one above the maximum
  // of 64, and 0x80000000 is one above INT32_MAX.
  const std::array<Bad, 6> bad = {{{"zero rate", 0.0, 1, 64},
                                   {"negative rate", -48000.0, 1, 64},
                                   {"NaN rate", std::numeric_limits<double>::quiet_NaN(), 1, 64},
                                   {"zero max", 48000.0, 0, 0},
                                   {"min above max", 48000.0, 65, 64},
                                   {"max above INT32_MAX", 48000.0, 1, 0x80000000u}}};
  for (const auto& row : bad) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(plugin.activate(row.rate, row.min, row.max));
  }

  ASSERT_TRUE(plugin.activate(48000, 1, 64));
  // Made on p, because the wrapper would log a host error and overwrite active_ with the refused
  // result.
  EXPECT_FALSE(p->activate(p, 48000, 1, 64)) << "activate twice";
  EXPECT_FALSE(plugin.ext().configs->select(p, 1)) << "select while active";
  EXPECT_FALSE(p->start_processing(p)) << "on the main thread";
  plugin.audio().run(
      [&] { EXPECT_EQ(raw_process(p, block, 64), CLAP_PROCESS_ERROR) << "not started"; });
  ASSERT_TRUE(plugin.start_processing());
  plugin.audio().run([&] { EXPECT_FALSE(p->start_processing(p)) << "started twice"; });
  EXPECT_EQ(raw_process(p, block, 64), CLAP_PROCESS_ERROR) << "process on the main thread";
  // Bypassing the wrapper keeps its flags at active and processing. The next block must return
  // CONTINUE, which shows that the refusal left the plug-in running.
  p->deactivate(p);  // while processing: refused
  plugin.audio().run([&] { EXPECT_EQ(raw_process(p, block, 64), CLAP_PROCESS_CONTINUE); });
  plugin.audio().run([&] {
    EXPECT_EQ(plugin.ext().params->count(p), 0u) << "params are main-thread calls";
    EXPECT_FALSE(plugin.ext().state->save(p, nullptr));
  });
  // The misuse above came from the test, not the plug-in, so the host must have nothing recorded.
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

TEST(Lifecycle, RunsEveryOrderHostsUse) {
  FixtureSession s;
  auto& plugin = s.plugin;
  AudioBlock block(2, 256, false);
  InputEvents none;
  // ASSERT_EQ leaves only the lambda, so after a bad block the test is marked failed but the
  // calling cycle goes on.
  const auto run_blocks = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const auto result = plugin.process(block, 256, none);
      ASSERT_EQ(result.errors, std::vector<std::string>{});
    }
  };
  for (int cycle = 0; cycle < 5; ++cycle) {
    // Cycles 0, 2 and 4 run at 48000 and cycles 1 and 3 at 44100, so each activation after the
    // first changes the sample rate.
    ASSERT_TRUE(plugin.activate(cycle % 2 == 0 ? 48000 : 44100, 1, 256));
    ASSERT_TRUE(plugin.start_processing());
    run_blocks(3);
    plugin.reset();
    run_blocks(2);
    plugin.stop_processing();
    // Restarts without a deactivate in between, so processing must be able to resume within one
    // activation.
    ASSERT_TRUE(plugin.start_processing());
    run_blocks(1);
    plugin.stop_processing();
    plugin.deactivate();
  }
  ASSERT_TRUE(plugin.activate(48000, 1, 256));  // activate and deactivate without processing
  plugin.deactivate();
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Builds the library, host and audio thread by hand, because PluginUnderTest would stop and
// deactivate the plug-in before destroying it. The three are declared before the plug-in is
// created and so outlive its destroy call.
TEST(Lifecycle, DestroyWhileProcessingIsSafe) {
  clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  clap_test::TestHost host;
  clap_test::AudioThread audio;
  host.set_audio_thread(audio.id());
  const auto* factory = library.factory();
  const clap_plugin_t* p =
      factory->create_plugin(factory, host.clap(), factory->get_plugin_descriptor(factory, 0)->id);
  ASSERT_TRUE(p->init(p));
  ASSERT_TRUE(p->activate(p, 48000, 1, 64));
  audio.run([&] { ASSERT_TRUE(p->start_processing(p)); });
  p->destroy(p);  // a host bug; it must not crash or leak
}

TEST(Lifecycle, HostWithoutThreadCheckOrOptionalExtensions) {
  // With these switched off, get_extension answers null for the matching ids, thread-check
  // included, so the plug-in cannot ask the host which thread it is on.
  FixtureSession s({.thread_check = false,
                    .params = false,
                    .latency = false,
                    .tail = false,
                    .state = false,
                    .audio_ports = false,
                    .note_ports = false,
                    .gui = false,
                    .timer_support = false,
                    .posix_fd_support = false});
  auto& plugin = s.plugin;
  ASSERT_TRUE(plugin.activate(48000, 1, 128));
  ASSERT_TRUE(plugin.start_processing());
  AudioBlock block(2, 128, true);
  InputEvents none;
  EXPECT_EQ(plugin.process(block, 128, none).errors, std::vector<std::string>{});
  // Saved while processing but loaded after deactivate, so one state passes between two phases.
  const auto saved = plugin.save();
  ASSERT_TRUE(saved);
  plugin.stop_processing();
  plugin.deactivate();
  EXPECT_TRUE(plugin.load(*saved)) << "loading without a host params extension skips the rescan";
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace fw
