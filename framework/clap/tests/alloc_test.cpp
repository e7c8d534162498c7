// Counts heap allocations made on the audio thread inside plug-in calls. The replaced global
// operator new serves the dlopen'ed plug-in too (this executable exports it), which is why this
// test has an executable of its own and is not built under ASan.
#include <clap/process.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <new>
#include <random>

#include "framework/clap/tests/host/memory_streams.h"
#include "framework/clap/tests/host/plugin_under_test.h"
#include "framework/params/param_id.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using clap_test::AudioBlock;
using clap_test::InputEvents;

long count_during(const std::function<void()>& call) {
  allocations = 0;
  counting = true;
  call();
  counting = false;
  return allocations.load();
}

TEST(Allocation, CounterSeesAllocationsInsideThePlugin) {
  clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  clap_test::TestHost host;
  clap_test::PluginUnderTest plugin(library, host);
  clap_test::OutputStream stream;
  EXPECT_GT(count_during([&] { plugin.ext().state->save(plugin.plugin(), stream.clap()); }), 0)
      << "positive control: saving builds a text";
}

TEST(Allocation, ProcessAllocatesNothing) {
  clap_test::PluginLibrary library(FW_FIXTURE_PATH);
  clap_test::TestHost host;
  clap_test::PluginUnderTest plugin(library, host);
  ASSERT_TRUE(plugin.activate(48000, 1, 512));
  ASSERT_TRUE(plugin.start_processing());
  AudioBlock block(2, 512, false);
  std::mt19937 rng(3);
  InputEvents events;
  for (std::uint32_t t = 0; t < 512; t += 10) {
    events.param_value(t, fw::param_hash("gain"), (rng() % 100) / 100.0);
    events.param_mod(t, fw::param_hash("gain"), 0.01);
    events.note(CLAP_EVENT_NOTE_ON, t, static_cast<std::int16_t>(rng() % 128), 1.0);
    events.midi(t, 0x80, 60, 0);
    if (t % 100 == 0) events.transport(t);
  }
  clap_test::OutputEvents out;
  const clap_process_t process{0, 512, nullptr, block.input_buffer(), block.output_buffer(), 1, 1,
                               events.clap(), out.clap()};
  long total = 0;
  plugin.audio().run([&] {
    for (int i = 0; i < 50; ++i) {
      total += count_during([&] { plugin.plugin()->process(plugin.plugin(), &process); });
      total += count_during([&] { plugin.plugin()->reset(plugin.plugin()); });
    }
  });
  EXPECT_EQ(total, 0);
}

}  // namespace
