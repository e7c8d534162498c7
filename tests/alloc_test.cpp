// Nothing Tessork does on the audio thread allocates: process, params.flush and reset, counted by
// the replaced global operator new that this executable exports to the plug-in.
#include <clap/process.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "framework/clap/tests/host/memory_streams.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

// A load reads from bytes the host holds already and the host allocates nothing while it runs, so
// what is counted comes from inside the plug-in.
TEST(Allocation, CounterSeesAllocationsInsideThePlugin) {
  Session s;
  const auto saved = s.plugin.save();
  ASSERT_TRUE(saved);
  clap_test::InputStream stream(*saved);
  bool loaded = false;
  EXPECT_GT(test_support::allocations_during(
                [&] { loaded = s.plugin.ext().state->load(s.plugin.plugin(), stream.clap()); }),
            0)
      << "positive control: loading parses a text";
  EXPECT_TRUE(loaded);
}

// Dense automation that moves every parameter (source, edges and time included), modulation,
// notes of both dialects and transport, in both configurations, with telemetry published many
// times over; params.flush and reset on the audio thread as well.
TEST(Allocation, ProcessFlushAndResetAllocateNothing) {
  for (const std::uint32_t config : {0u, 1u}) {
    SCOPED_TRACE(config == 0 ? "stereo" : "mono");
    Session s;
    const auto infos = s.plugin.param_infos();
    ASSERT_TRUE(s.start(48000, 512, config));
    const std::uint32_t channels = config == 0 ? 2 : 1;
    AudioBlock block(channels, 512, false);
    const Signal input = noise(channels, 512, 0.5f, 81);
    for (std::uint32_t c = 0; c < channels; ++c)
      std::copy(input[c].begin(), input[c].end(), block.input(c));

    std::mt19937 rng(82);
    std::vector<std::unique_ptr<InputEvents>> blocks;
    for (int b = 0; b < 8; ++b) {
      auto events = std::make_unique<InputEvents>();
      for (std::uint32_t t = 0; t < 512; t += 10) {
        for (const auto& info : infos)
          events->param_value(t, info.id, (rng() % 1000) / 999.0 * info.max_value);
        events->param_mod(t, infos[rng() % infos.size()].id, 0.01);
        events->note(CLAP_EVENT_NOTE_ON, t, static_cast<std::int16_t>(rng() % 128), 1.0);
        events->midi(t, 0x80, static_cast<std::uint8_t>(rng() % 128), 0);
        if (t % 100 == 0) events->transport(t);
      }
      blocks.push_back(std::move(events));
    }
    clap_test::OutputEvents out;
    const clap_plugin_t* p = s.plugin.plugin();
    long total = 0;
    s.plugin.audio().run([&] {
      for (int i = 0; i < 64; ++i) {
        const InputEvents& events = *blocks[static_cast<std::size_t>(i) % blocks.size()];
        const clap_process_t process{
            i * 512, 512,           nullptr,   block.input_buffer(), block.output_buffer(), 1,
            1,       events.clap(), out.clap()};
        total += test_support::allocations_during([&] { p->process(p, &process); });
        if (i % 8 == 7)
          total += test_support::allocations_during(
              [&] { s.plugin.ext().params->flush(p, events.clap(), out.clap()); });
        if (i % 16 == 15) total += test_support::allocations_during([&] { p->reset(p); });
      }
    });
    EXPECT_EQ(total, 0);
  }
}

}  // namespace
}  // namespace tessork_test
