// Engine::process per frame at 48 kHz in runs of 512 frames, the Audio source and default
// settings: on white noise at ±0.7 (the workload the peer multiband compressors are measured on,
// see the README), and on a harmonically rich bass line; stereo, and mono on white noise. Once per
// instruction set of the hot loops; a set this processor lacks is reported as skipped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bench/white_noise.h"
#include "common/dsp/isa.h"
#include "tessork/core/denormal_guard.h"
#include "tessork/core/engine.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr std::size_t kRun = 512;
constexpr std::size_t kLength = 48000 * 4;

// Notes from 41 to 196 Hz, half a second each, with 20 harmonics at 1/h.
std::vector<float> bass_line() {
  const double notes[] = {41.2, 55.0, 82.4, 110.0, 61.7, 196.0, 98.0, 73.4};
  std::vector<float> out(kLength);
  double phase = 0.0;
  for (std::size_t i = 0; i < kLength; ++i) {
    const double hz = notes[(i / 24000) % 8];
    phase += hz / kFs;
    double v = 0.0;
    for (int h = 1; h <= 20; ++h) v += std::sin(2.0 * std::numbers::pi * h * phase) / h;
    out[i] = static_cast<float>(0.3 * v);
  }
  return out;
}

void run(benchmark::State& state, dsp::Isa isa, const std::vector<float>& left,
         const std::vector<float>* right) {
  if (!dsp::isa_supported(isa)) return state.SkipWithError("the processor lacks this variant");
  auto engine = std::move(tessork::Engine::create(kFs, right ? 2 : 1, isa)).value();
  (void)engine.apply(tessork::Settings{});
  const tessork::DenormalGuard guard;
  std::vector<float> out_l(kRun), out_r(kRun);
  std::size_t at = 0;
  for (auto _ : state) {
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
  static const auto v = bench::white_noise(kLength, 1);
  return v;
}
const std::vector<float>& noise_right() {
  static const auto v = bench::white_noise(kLength, 2);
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

const int kRegistered = [] {
  for (const dsp::Isa isa : dsp::kAllIsas) {
    const std::string suffix = std::string("/") + dsp::isa_name(isa);
    benchmark::RegisterBenchmark(("BM_EngineWhiteNoise" + suffix).c_str(), BM_EngineWhiteNoise,
                                 isa);
    benchmark::RegisterBenchmark(("BM_EngineBassLine" + suffix).c_str(), BM_EngineBassLine, isa);
    benchmark::RegisterBenchmark(("BM_EngineMonoWhiteNoise" + suffix).c_str(),
                                 BM_EngineMonoWhiteNoise, isa);
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
