// Engine::process per stereo frame at 48 kHz in runs of 512 frames, the Audio source and default
// settings: on white noise at ±0.7 (the workload the peer multiband compressors are measured on,
// see the README), and on a harmonically rich bass line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/white_noise.h"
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

void run(benchmark::State& state, const std::vector<float>& left, const std::vector<float>& right) {
  auto engine = std::move(tessork::Engine::create(kFs, 2)).value();
  (void)engine.apply(tessork::Settings{});
  const tessork::DenormalGuard guard;
  std::vector<float> out_l(kRun), out_r(kRun);
  std::size_t at = 0;
  for (auto _ : state) {
    engine.process(left.data() + at, right.data() + at, out_l.data(), out_r.data(), kRun);
    benchmark::DoNotOptimize(out_l.data());
    benchmark::DoNotOptimize(out_r.data());
    at = (at + kRun) % (kLength - kRun);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRun));
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRun),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineWhiteNoise(benchmark::State& state) {
  static const auto left = bench::white_noise(kLength, 1), right = bench::white_noise(kLength, 2);
  run(state, left, right);
}
BENCHMARK(BM_EngineWhiteNoise);

void BM_EngineBassLine(benchmark::State& state) {
  static const auto line = bass_line();
  run(state, line, line);
}
BENCHMARK(BM_EngineBassLine);

}  // namespace

BENCHMARK_MAIN();
