// What the plug-in shell costs on top of the engine: Tessork.clap driven through the CLAP ABI (as a
// host drives it: separate input and output buffers, an empty event list) against Engine alone,
// both on stereo white noise at ±0.7, 48 kHz, 512-frame blocks, default settings.
#include <benchmark/benchmark.h>
#include <clap/plugin.h>
#include <clap/process.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "framework/plugin/fpu_guard.h"
#include "framework/clap_host/audio_buffers.h"
#include "framework/clap_host/bare_host.h"
#include "framework/clap_host/input_event_list.h"
#include "framework/clap_host/instance.h"
#include "framework/clap_host/library.h"
#include "framework/clap_host/output_event_list.h"
#include "tessork/core/engine.h"

namespace {

constexpr double kFs = 48000.0;
constexpr std::uint32_t kBlock = 512;
constexpr std::size_t kLength = 48000 * 4;

const std::vector<float>& noise(int channel) {
  static const std::vector<float> left = dsp::test::noise(1, kLength, 0.7),
                                  right = dsp::test::noise(2, kLength, 0.7);
  return channel == 0 ? left : right;
}

void count_frames(benchmark::State& state) {
  const auto frames = static_cast<double>(state.iterations() * kBlock);
  state.SetItemsProcessed(static_cast<std::int64_t>(frames));
  state.counters["ns_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "plugin_bench: %s\n", what.c_str());
  std::exit(1);
}

// The library opened as hosts open it; one instance activated at 48 kHz stereo and processing.
struct LoadedPlugin {
  std::optional<clap_hosting::Library> library;
  std::optional<clap_hosting::Instance> instance;
  const clap_plugin_t* plugin = nullptr;

  LoadedPlugin() {
    auto opened = clap_hosting::Library::open(TESSORK_CLAP_PATH);
    if (!opened.ok()) fail(opened.error());
    library.emplace(std::move(*opened));
    auto created = clap_hosting::Instance::create(*library, clap_hosting::bare_host());
    if (!created.ok()) fail(created.error());
    instance.emplace(std::move(*created));
    plugin = instance->plugin();
    if (!plugin->activate(plugin, kFs, 1, kBlock)) fail("plug-in refused 48 kHz stereo");
    if (!plugin->start_processing(plugin)) fail("plug-in refused to start processing");
  }
  ~LoadedPlugin() {
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;
};

void BM_PluginProcessThroughAbi(benchmark::State& state) {
  LoadedPlugin loaded;
  clap_hosting::AudioBuffers buffers(2, kBlock);
  const clap_hosting::InputEventList no_events;
  clap_process_t process{0,
                         kBlock,
                         nullptr,
                         buffers.input_buffer(),
                         buffers.output_buffer(),
                         1,
                         1,
                         no_events.clap(),
                         clap_hosting::discarding_output_events()};
  std::size_t at = 0;
  for (auto _ : state) {
    // A host's buffers hold new input every block; the copy is part of what a host pays anyway.
    std::copy_n(noise(0).data() + at, kBlock, buffers.input(0));
    std::copy_n(noise(1).data() + at, kBlock, buffers.input(1));
    if (loaded.plugin->process(loaded.plugin, &process) == CLAP_PROCESS_ERROR) {
      state.SkipWithError("process failed");
      break;
    }
    benchmark::DoNotOptimize(buffers.output(0));
    benchmark::DoNotOptimize(buffers.output(1));
    process.steady_time += kBlock;
    at = (at + kBlock) % (kLength - kBlock);
  }
  count_frames(state);
}
BENCHMARK(BM_PluginProcessThroughAbi);

void BM_EngineAlone(benchmark::State& state) {
  auto engine = std::move(tessork::Engine::create(static_cast<float>(kFs), 2)).value();
  (void)engine.apply(tessork::Settings{});
  const fw::FpuGuard guard;
  std::vector<float> in_l(kBlock), in_r(kBlock), out_l(kBlock), out_r(kBlock);
  std::size_t at = 0;
  for (auto _ : state) {
    std::copy_n(noise(0).data() + at, kBlock, in_l.data());
    std::copy_n(noise(1).data() + at, kBlock, in_r.data());
    engine.process(in_l.data(), in_r.data(), out_l.data(), out_r.data(), kBlock);
    benchmark::DoNotOptimize(out_l.data());
    benchmark::DoNotOptimize(out_r.data());
    at = (at + kBlock) % (kLength - kBlock);
  }
  count_frames(state);
}
BENCHMARK(BM_EngineAlone);

}  // namespace

BENCHMARK_MAIN();
