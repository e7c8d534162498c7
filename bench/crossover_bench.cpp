// Cost of the harmonic crossover and band dynamics per stereo frame at 48 kHz, the pitch follower's
// upkeep included (a recompute every 16 frames), on white noise at ±0.7: the four-lane production
// path against the plain one-stage-at-a-time reference it replaced.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/white_noise.h"
#include "tessork/core/band_dynamics.h"
#include "tessork/core/crossover.h"
#include "tessork/core/denormal_guard.h"
#include "tessork/core/pitch_follow.h"
#include "tessork/core/tests/reference/reference_band_dynamics.h"
#include "tessork/core/tests/reference/reference_crossover.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr std::uint32_t kCapacity = 1602;
const tessork::BandInputs kInputs{0.0f, 0.5f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f};

void BM_FourLaneStereoFrame(benchmark::State& state) {
  const tessork::DenormalGuard guard;
  tessork::PitchFollow follow(kFs, kCapacity);
  follow.target().retune(33.0f, false);
  tessork::Crossover crossover;
  tessork::BandDynamics dynamics(kFs, kCapacity);
  dynamics.set_time(100.0f);
  const auto in_l = bench::white_noise(4096, 1), in_r = bench::white_noise(4096, 2);
  std::size_t i = 0;
  for (auto _ : state) {
    if (follow.upkeep()) {
      crossover.set_coefficients(follow.coefficients());
      dynamics.set_window_length(follow.window_length());
    }
    benchmark::DoNotOptimize(dynamics.step(crossover.split(in_l[i], in_r[i]), true, kInputs));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourLaneStereoFrame);

void BM_ReferenceStereoFrame(benchmark::State& state) {
  const tessork::DenormalGuard guard;
  tessork::PitchFollow follow(kFs, kCapacity);
  follow.target().retune(33.0f, false);
  tessork::reference::CrossoverChannel left, right;
  tessork::reference::BandDynamics dynamics(kFs, kCapacity);
  dynamics.set_time(100.0f);
  const auto in_l = bench::white_noise(4096, 1), in_r = bench::white_noise(4096, 2);
  std::size_t i = 0;
  for (auto _ : state) {
    if (follow.upkeep()) dynamics.set_window_length(follow.window_length());
    const auto bl = left.split(follow.coefficients(), in_l[i]);
    const auto br = right.split(follow.coefficients(), in_r[i]);
    benchmark::DoNotOptimize(dynamics.step(bl, br, true, kInputs));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceStereoFrame);

}  // namespace

BENCHMARK_MAIN();
