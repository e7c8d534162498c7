// Cost of the band half of the engine per stereo frame at 48 kHz on white noise at ±0.7, for
// each instruction set the processor runs (a variant it lacks is reported as skipped): the
// crossover alone and crossover plus band dynamics in runs of 64 frames, as the engine runs them.
// The pitch follower's upkeep is left out (a steady band pitch at 55 Hz). The plain
// one-stage-at-a-time reference is kept beside them.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "common/dsp/fpu_guard.h"
#include "common/dsp/isa.h"
#include "common/dsp/testing/test_signals.h"
#include "tessork/core/band_path.h"
#include "tessork/core/pitch_follow.h"
#include "tessork/core/tests/reference/reference_band_dynamics.h"
#include "tessork/core/tests/reference/reference_crossover.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr std::uint32_t kCapacity = 1602;
constexpr std::size_t kRun = tessork::BandRun::kMaxFrames;
constexpr std::size_t kLength = 4096;
const tessork::reference::BandInputs kInputs{0.0f, 0.5f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f};

tessork::PitchFollow steady_follow() {
  tessork::PitchFollow follow(kFs, kCapacity);
  follow.target().retune(33.0f, false);
  follow.upkeep();
  return follow;
}

void report_frames(benchmark::State& state, std::size_t frames_per_iteration) {
  const auto frames = static_cast<double>(state.iterations() * frames_per_iteration);
  state.SetItemsProcessed(static_cast<std::int64_t>(frames));
  state.counters["ns_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Crossover(benchmark::State& state, dsp::Isa isa) {
  if (!dsp::isa_supported(isa)) return state.SkipWithError("the processor lacks this variant");
  const dsp::FpuGuard guard;
  const tessork::PitchFollow follow = steady_follow();
  tessork::BandPath path(isa, kFs, kCapacity);
  path.set_coefficients(follow.coefficients());
  const auto left = dsp::test::noise(1, kLength, 0.7), right = dsp::test::noise(2, kLength, 0.7);
  std::array<tessork::StereoBands, kRun> bands;
  std::size_t at = 0;
  for (auto _ : state) {
    path.split(left.data() + at, right.data() + at, kRun, bands.data());
    benchmark::DoNotOptimize(bands.data());
    at = (at + kRun) % kLength;
  }
  report_frames(state, kRun);
}

void BM_BandPath(benchmark::State& state, dsp::Isa isa) {
  if (!dsp::isa_supported(isa)) return state.SkipWithError("the processor lacks this variant");
  const dsp::FpuGuard guard;
  const tessork::PitchFollow follow = steady_follow();
  tessork::BandPath path(isa, kFs, kCapacity);
  path.set_coefficients(follow.coefficients());
  path.dynamics().set_time(100.0f);
  path.dynamics().set_window_length(follow.window_length());
  const auto left = dsp::test::noise(1, kLength, 0.7), right = dsp::test::noise(2, kLength, 0.7);
  tessork::BandRun run;
  run.frames = kRun;
  run.drive_db.fill(kInputs.drive_db);
  run.depth.fill(kInputs.depth);
  run.gains.fill(dsp::simd::F4{1.0f, 1.0f, 1.0f, 1.0f});
  std::size_t at = 0;
  for (auto _ : state) {
    std::copy_n(left.data() + at, kRun, run.left.data());
    std::copy_n(right.data() + at, kRun, run.right.data());
    path.process(run, true);
    benchmark::DoNotOptimize(run.wet.data());
    at = (at + kRun) % kLength;
  }
  report_frames(state, kRun);
}

void BM_ReferenceBandPath(benchmark::State& state) {
  const dsp::FpuGuard guard;
  const tessork::PitchFollow follow = steady_follow();
  tessork::reference::CrossoverChannel left, right;
  tessork::reference::BandDynamics dynamics(kFs, kCapacity);
  dynamics.set_time(100.0f);
  dynamics.set_window_length(follow.window_length());
  const auto in_l = dsp::test::noise(1, kLength, 0.7), in_r = dsp::test::noise(2, kLength, 0.7);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto bl = left.split(follow.coefficients(), in_l[i]);
    const auto br = right.split(follow.coefficients(), in_r[i]);
    benchmark::DoNotOptimize(dynamics.step(bl, br, true, kInputs));
    i = (i + 1) % kLength;
  }
  report_frames(state, 1);
}

const int kRegistered = [] {
  for (const dsp::Isa isa : dsp::kAllIsas) {
    const std::string name = dsp::isa_name(isa);
    benchmark::RegisterBenchmark(("BM_Crossover/" + name).c_str(), BM_Crossover, isa);
    benchmark::RegisterBenchmark(("BM_BandPath/" + name).c_str(), BM_BandPath, isa);
  }
  benchmark::RegisterBenchmark("BM_ReferenceBandPath", BM_ReferenceBandPath);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
