// What the plug-in shell costs on top of the engine: Tessork.clap driven through the CLAP ABI (as a
// host drives it: separate input and output buffers, an empty event list) against Engine alone,
// both on stereo white noise at ±0.7, 48 kHz, 512-frame blocks, default settings.
#include <benchmark/benchmark.h>
#include <clap/events.h>
#include <clap/host.h>
#include <clap/plugin.h>
#include <clap/process.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/dsp/fpu_guard.h"
#include "common/dsp/testing/test_signals.h"
#include "framework/clap/tests/host/plugin_library.h"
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

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "plugin_bench: %s\n", what);
  std::exit(1);
}

// The least a host must offer: no extensions, requests ignored.
const clap_host_t kHost = {
    CLAP_VERSION_INIT,
    nullptr,
    "plugin_bench",
    "Tessork",
    "",
    "0",
    [](const clap_host_t*, const char*) -> const void* { return nullptr; },
    [](const clap_host_t*) {},
    [](const clap_host_t*) {},
    [](const clap_host_t*) {},
};

std::uint32_t no_events(const clap_input_events_t*) {
  return 0;
}
const clap_event_header_t* no_event(const clap_input_events_t*, std::uint32_t) {
  return nullptr;
}
bool drop_event(const clap_output_events_t*, const clap_event_header_t*) {
  return true;
}

// The library opened as hosts open it; one instance activated at 48 kHz stereo and processing.
struct LoadedPlugin {
  clap_test::PluginLibrary library{TESSORK_CLAP_PATH};
  const clap_plugin_t* plugin = nullptr;

  LoadedPlugin() {
    if (!library.error().empty()) fail(library.error().c_str());
    const auto* factory = library.factory();
    plugin =
        factory->create_plugin(factory, &kHost, factory->get_plugin_descriptor(factory, 0)->id);
    if (plugin == nullptr || !plugin->init(plugin)) fail("plug-in refused to initialise");
    if (!plugin->activate(plugin, kFs, 1, kBlock)) fail("plug-in refused 48 kHz stereo");
    if (!plugin->start_processing(plugin)) fail("plug-in refused to start processing");
  }
  ~LoadedPlugin() {
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
    plugin->destroy(plugin);
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;
};

void BM_PluginProcessThroughAbi(benchmark::State& state) {
  LoadedPlugin loaded;
  std::vector<float> in_l(kBlock), in_r(kBlock), out_l(kBlock), out_r(kBlock);
  float* inputs[] = {in_l.data(), in_r.data()};
  float* outputs[] = {out_l.data(), out_r.data()};
  clap_audio_buffer_t in_buffer{inputs, nullptr, 2, 0, 0};
  clap_audio_buffer_t out_buffer{outputs, nullptr, 2, 0, 0};
  const clap_input_events_t in_events{nullptr, no_events, no_event};
  const clap_output_events_t out_events{nullptr, drop_event};
  clap_process_t process{0, kBlock, nullptr,    &in_buffer, &out_buffer,
                         1, 1,      &in_events, &out_events};
  std::size_t at = 0;
  for (auto _ : state) {
    // A host's buffers hold new input every block; the copy is part of what a host pays anyway.
    std::copy_n(noise(0).data() + at, kBlock, in_l.data());
    std::copy_n(noise(1).data() + at, kBlock, in_r.data());
    if (loaded.plugin->process(loaded.plugin, &process) == CLAP_PROCESS_ERROR) {
      state.SkipWithError("process failed");
      break;
    }
    benchmark::DoNotOptimize(out_l.data());
    benchmark::DoNotOptimize(out_r.data());
    process.steady_time += kBlock;
    at = (at + kBlock) % (kLength - kBlock);
  }
  count_frames(state);
}
BENCHMARK(BM_PluginProcessThroughAbi);

void BM_EngineAlone(benchmark::State& state) {
  auto engine = std::move(tessork::Engine::create(static_cast<float>(kFs), 2)).value();
  (void)engine.apply(tessork::Settings{});
  const dsp::FpuGuard guard;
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
