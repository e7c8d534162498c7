// Cost of the harmonic crossover and band dynamics per stereo frame at 48 kHz, the pitch follower's
// upkeep included (a recompute every 16 frames), on white noise at ±0.7.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "tessork/core/band_dynamics.h"
#include "tessork/core/crossover.h"
#include "tessork/core/pitch_follow.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr std::uint32_t kCapacity = 1602;

std::vector<float> noise(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-0.7f, 0.7f);
  std::vector<float> out(n);
  for (auto& v : out) v = dist(rng);
  return out;
}

void BM_CrossoverAndDynamicsStereoFrame(benchmark::State& state) {
  tessork::PitchFollow follow(kFs, kCapacity);
  follow.target().retune(33.0f, false);
  tessork::CrossoverChannel left, right;
  tessork::BandDynamics dynamics(kFs, kCapacity);
  dynamics.set_time(100.0f);
  const tessork::BandInputs inputs{0.0f, 0.5f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f};
  const auto in_l = noise(4096, 1), in_r = noise(4096, 2);
  std::size_t i = 0;
  for (auto _ : state) {
    if (follow.upkeep()) dynamics.set_window_length(follow.window_length());
    const auto bl = left.split(follow.coefficients(), in_l[i]);
    const auto br = right.split(follow.coefficients(), in_r[i]);
    benchmark::DoNotOptimize(dynamics.step(bl, br, true, inputs));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossoverAndDynamicsStereoFrame);

}  // namespace

BENCHMARK_MAIN();
