// What the plug-in shell costs on top of the engine: Tessork.clap driven through the CLAP ABI and
// Tessork.vst3 through the VST3 ABI (each as a host drives it: separate input and output buffers,
// no events; for VST3 empty event and parameter lists and a process context), against Engine
// alone, all on stereo white noise at ±0.7, 48 kHz, 512-frame blocks, default settings.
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
#include "framework/clap_host/audio_buffers.h"
#include "framework/clap_host/bare_host.h"
#include "framework/clap_host/input_event_list.h"
#include "framework/clap_host/instance.h"
#include "framework/clap_host/library.h"
#include "framework/clap_host/output_event_list.h"
#include "framework/plugin/fpu_guard.h"
#include "framework/vst3/interfaces/audio_processor.h"
#include "framework/vst3/interfaces/component.h"
#include "framework/vst3_host/com_ptr.h"
#include "framework/vst3_host/event_list.h"
#include "framework/vst3_host/host_context.h"
#include "framework/vst3_host/module.h"
#include "framework/vst3_host/parameter_changes.h"
#include "tessork/core/engine.h"

namespace {

constexpr double kFs = 48000.0;
constexpr std::uint32_t kBlock = 512;
constexpr std::size_t kLength = 48000 * 4;

// Both channels are built together on the first call and kept until exit, so the three benchmarks
// read identical input. Channel 0 is the left one and any other value gives the right.
const std::vector<float>& noise(int channel) {
  static const std::vector<float> left = dsp::test::noise(1, kLength, 0.7),
                                  right = dsp::test::noise(2, kLength, 0.7);
  return channel == 0 ? left : right;
}

// Call it after the loop, when iterations() is final. The inverted rate is elapsed seconds divided
// by frames: 1000 iterations are 512000 frames, and if they take 5.12 ms the counter holds 1e-8 s,
// that is 10 ns per frame.
void count_frames(benchmark::State& state) {
  const auto frames = static_cast<double>(state.iterations() * kBlock);
  state.SetItemsProcessed(static_cast<std::int64_t>(frames));
  state.counters["ns_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Ends the whole suite instead of skipping one benchmark. std::exit does not unwind the stack, so
// the destructor of a half-built plug-in holder does not run, and those destructors can count on
// every set-up step having succeeded.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "plugin_bench: %s\n", what.c_str());
  std::exit(1);
}

// The library opened as hosts open it; one instance activated at 48 kHz stereo and processing.
struct LoadedPlugin {
  // Declared before the instance so that it is destroyed after it: the instance's code lives in
  // this library and must stay loaded until the instance is gone.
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
    // Promises blocks of 1 to kBlock frames, so a larger block in process() would break the
    // contract. Activation has to come before start_processing.
    if (!plugin->activate(plugin, kFs, 1, kBlock)) fail("plug-in refused 48 kHz stereo");
    if (!plugin->start_processing(plugin)) fail("plug-in refused to start processing");
  }
  ~LoadedPlugin() {
    // Undoes the constructor's last two steps in reverse, since CLAP wants processing stopped
    // before deactivation. The members are destroyed after this body, so the plugin pointer is
    // still valid here.
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;
};

// Loading and activation come before the loop and stay out of the measured time.
void BM_PluginProcessThroughAbi(benchmark::State& state) {
  LoadedPlugin loaded;
  clap_hosting::AudioBuffers buffers(2, kBlock);
  const clap_hosting::InputEventList no_events;
  // One input and one output port, each stereo. The null pointer is the transport, which tells the
  // plug-in that no transport information is available.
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
    // Only an error stops the run. Other statuses, such as one that allows the host to put the
    // plug-in to sleep, are ignored, so each iteration does a full call.
    if (loaded.plugin->process(loaded.plugin, &process) == CLAP_PROCESS_ERROR) {
      state.SkipWithError("process failed");
      break;
    }
    benchmark::DoNotOptimize(buffers.output(0));
    benchmark::DoNotOptimize(buffers.output(1));
    // The steady time keeps growing when the noise position wraps, so the plug-in sees one
    // unbroken stream of blocks.
    process.steady_time += kBlock;
    // The position moves in steps of 512 and returns to 0 on reaching 191488, which is 374 blocks.
    // The last copy therefore starts at 190976 and stays inside the 192000 frames.
    at = (at + kBlock) % (kLength - kBlock);
  }
  count_frames(state);
}
BENCHMARK(BM_PluginProcessThroughAbi);

// The bundle loaded as VST3 hosts load it; its class created as a component, initialised with a
// host context, set up for 48 kHz stereo, active and processing.
struct LoadedVst3 {
  // Members are destroyed in reverse order, so the processor and component references are released
  // first, then the host context, and the module holding their code goes last.
  std::optional<vst3_hosting::Module> module;
  vst3_hosting::HostApplication context;
  vst3_hosting::ComPtr<vst3::IComponent> component;
  vst3_hosting::ComPtr<vst3::IAudioProcessor> processor;

  LoadedVst3() {
    auto loaded = vst3_hosting::Module::load(TESSORK_VST3_BUNDLE);
    if (!loaded.ok()) fail(loaded.error());
    module.emplace(std::move(*loaded));
    vst3::PClassInfo info{};
    if (module->factory()->getClassInfo(0, &info) != vst3::kResultOk) fail("no class");
    component = module->create<vst3::IComponent>(info.cid);
    // The processor is a second interface asked of the component, not another object to create.
    processor = vst3_hosting::query<vst3::IAudioProcessor>(component.get());
    if (!processor) fail("no audio processor");
    if (component->initialize(static_cast<vst3::IHostApplication*>(&context)) != vst3::kResultOk)
      fail("initialize failed");
    vst3::SpeakerArrangement in = vst3::SpeakerArr::kStereo;
    vst3::SpeakerArrangement out = vst3::SpeakerArr::kStereo;
    vst3::ProcessSetup setup{vst3::ProcessModes::kRealtime, vst3::SymbolicSampleSizes::kSample32,
                             kBlock, kFs};
    // The order matters: buses and processing setup are fixed while the component is inactive,
    // then it is activated, then processing starts. The chain stops at the first refusal, so no
    // later step runs on a component that rejected an earlier one.
    if (processor->setBusArrangements(&in, 1, &out, 1) != vst3::kResultTrue ||
        processor->setupProcessing(setup) != vst3::kResultOk ||
        component->setActive(1) != vst3::kResultOk ||
        processor->setProcessing(1) != vst3::kResultOk) {
      fail("plug-in refused 48 kHz stereo");
    }
  }
  ~LoadedVst3() {
    // Mirrors the set-up backwards, and terminate comes before the interface pointers are released
    // with the members.
    processor->setProcessing(0);
    component->setActive(0);
    component->terminate();
  }
  LoadedVst3(const LoadedVst3&) = delete;
  LoadedVst3& operator=(const LoadedVst3&) = delete;
};

void BM_Vst3ProcessThroughAbi(benchmark::State& state) {
  LoadedVst3 loaded;
  clap_hosting::AudioBuffers buffers(2, kBlock);
  // Two channels with no silence flags set. The channel pointers are borrowed from the CLAP-style
  // buffers, so those must outlive the loop and both plug-in benchmarks use the same kind of
  // sample storage.
  vst3::AudioBusBuffers in{2, 0, {buffers.input_buffer()->data32}};
  vst3::AudioBusBuffers out{2, 0, {buffers.output_buffer()->data32}};
  vst3_hosting::ParameterChanges no_changes(32, 16);
  vst3_hosting::ParameterChanges no_output_changes(32, 16);
  vst3_hosting::EventList no_events(128);
  vst3::ProcessContext context{};
  context.sampleRate = kFs;
  // Holds pointers to the buses, lists and context above, so later changes to them reach the
  // plug-in without refilling this structure. The null pointer is the output event list.
  vst3::ProcessData data{vst3::ProcessModes::kRealtime,
                         vst3::SymbolicSampleSizes::kSample32,
                         static_cast<vst3::int32>(kBlock),
                         1,
                         1,
                         &in,
                         &out,
                         &no_changes,
                         &no_output_changes,
                         &no_events,
                         nullptr,
                         &context};
  std::size_t at = 0;
  for (auto _ : state) {
    std::copy_n(noise(0).data() + at, kBlock, buffers.input(0));
    std::copy_n(noise(1).data() + at, kBlock, buffers.input(1));
    if (loaded.processor->process(data) != vst3::kResultOk) {
      state.SkipWithError("process failed");
      break;
    }
    benchmark::DoNotOptimize(buffers.output(0));
    benchmark::DoNotOptimize(buffers.output(1));
    // Both clocks advance by a block through the pointer stored in data and do not wrap with the
    // noise position.
    context.projectTimeSamples += kBlock;
    context.continousTimeSamples += kBlock;
    at = (at + kBlock) % (kLength - kBlock);
  }
  count_frames(state);
}
BENCHMARK(BM_Vst3ProcessThroughAbi);

void BM_EngineAlone(benchmark::State& state) {
  auto engine = std::move(tessork::Engine::create(static_cast<float>(kFs), 2)).value();
  (void)engine.apply(tessork::Settings{});
  const fw::FpuGuard guard;
  // The input is copied into separate buffers each block, as in the two plug-in benchmarks, so the
  // cost of copying is in all three figures and drops out when they are compared.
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
