// Engine::process per frame at 48 kHz in runs of 512 frames, the Audio source and default
// settings: on white noise at ±0.7 (the workload the peer multiband compressors are measured on,
// see the README), and on a harmonically rich bass line; stereo, and mono on white noise; and on
// the bass line with the Gate automated, a new value applied before every run, as a host's
// automation reaches the plug-in. Once per instruction set of the hot loops; a set this processor
// lacks is reported as skipped. Engine::apply alone, per call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/dsp/isa.h"
#include "common/dsp/testing/test_signals.h"
#include "framework/plugin/fpu_guard.h"
#include "tessork/core/engine.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr std::size_t kRun = 512;
constexpr std::size_t kLength = 48000 * 4;

// Eight held notes from E1 (41 Hz) to G3 (196 Hz), half a second each.
std::vector<float> bass_line() {
  const float notes[] = {28.0f, 33.0f, 40.0f, 45.0f, 35.0f, 55.0f, 43.0f, 38.0f};
  std::vector<dsp::test::BassNote> score;
  for (std::size_t i = 0; i < std::size(notes); ++i)
    score.push_back({0.5 * static_cast<double>(i), 0.5, notes[i], notes[i], 0.6f});
  return dsp::test::synthesize(score, kFs, static_cast<double>(kLength) / kFs).samples;
}

// `gates` cycles through the Gate values applied before each run; empty: applied once.
void run(benchmark::State& state, dsp::Isa isa, const std::vector<float>& left,
         const std::vector<float>* right, const std::vector<float>& gates = {}) {
  if (!dsp::isa_supported(isa)) return state.SkipWithError("the processor lacks this variant");
  auto engine = std::move(tessork::Engine::create(kFs, right ? 2 : 1, isa)).value();
  tessork::Settings settings;
  (void)engine.apply(settings);
  const fw::FpuGuard guard;
  std::vector<float> out_l(kRun), out_r(kRun);
  std::size_t at = 0;
  std::size_t gate = 0;
  for (auto _ : state) {
    if (!gates.empty()) {
      settings.gate = gates[gate];
      gate = (gate + 1) % gates.size();
      (void)engine.apply(settings);
    }
    engine.process(left.data() + at, right ? right->data() + at : nullptr, out_l.data(),
                   right ? out_r.data() : nullptr, kRun);
    benchmark::DoNotOptimize(out_l.data());
    benchmark::DoNotOptimize(out_r.data());
    at = (at + kRun) % (kLength - kRun);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRun));
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRun),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::vector<float>& noise_left() {
  static const auto v = dsp::test::noise(1, kLength, 0.7);
  return v;
}
const std::vector<float>& noise_right() {
  static const auto v = dsp::test::noise(2, kLength, 0.7);
  return v;
}
const std::vector<float>& line() {
  static const auto v = bass_line();
  return v;
}

void BM_EngineWhiteNoise(benchmark::State& state, dsp::Isa isa) {
  run(state, isa, noise_left(), &noise_right());
}
void BM_EngineBassLine(benchmark::State& state, dsp::Isa isa) {
  run(state, isa, line(), &line());
}
void BM_EngineMonoWhiteNoise(benchmark::State& state, dsp::Isa isa) {
  run(state, isa, noise_left(), nullptr);
}
// A slow sweep of the whole Gate range and back, in steps that are not round numbers.
void BM_EngineBassLineGateAutomated(benchmark::State& state, dsp::Isa isa) {
  std::vector<float> gates;
  for (float g = -60.0f; g <= -20.0f; g += 0.37f) gates.push_back(g);
  for (float g = -20.0f; g >= -60.0f; g -= 0.37f) gates.push_back(g);
  run(state, isa, line(), &line(), gates);
}

// Engine::apply alone, per call: the same settings again, or a new Gate each time.
void BM_EngineApply(benchmark::State& state, bool new_gate) {
  auto engine = std::move(tessork::Engine::create(kFs, 2, dsp::Isa::Default)).value();
  tessork::Settings settings;
  std::size_t step = 0;
  for (auto _ : state) {
    if (new_gate) settings.gate = -60.0f + 0.37f * static_cast<float>(step++ % 100);
    benchmark::DoNotOptimize(engine.apply(settings));
  }
}
BENCHMARK_CAPTURE(BM_EngineApply, unchanged, false);
BENCHMARK_CAPTURE(BM_EngineApply, new_gate, true);

const int kRegistered = [] {
  for (const dsp::Isa isa : dsp::kAllIsas) {
    const std::string suffix = std::string("/") + dsp::isa_name(isa);
    benchmark::RegisterBenchmark(("BM_EngineWhiteNoise" + suffix).c_str(), BM_EngineWhiteNoise,
                                 isa);
    benchmark::RegisterBenchmark(("BM_EngineBassLine" + suffix).c_str(), BM_EngineBassLine, isa);
    benchmark::RegisterBenchmark(("BM_EngineMonoWhiteNoise" + suffix).c_str(),
                                 BM_EngineMonoWhiteNoise, isa);
    benchmark::RegisterBenchmark(("BM_EngineBassLineGateAutomated" + suffix).c_str(),
                                 BM_EngineBassLineGateAutomated, isa);
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
