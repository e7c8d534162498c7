// Cost of the band half of the engine per stereo frame at 48 kHz on white noise at ±0.7, for
// each instruction set the processor runs (a variant it lacks is reported as skipped): the
// crossover alone and crossover plus band dynamics in runs of 64 frames, as the engine runs them.
// The pitch follower's upkeep is left out (a steady band pitch at 55 Hz).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "common/dsp/isa.h"
#include "common/dsp/testing/test_signals.h"
#include "framework/plugin/fpu_guard.h"
#include "tessork/core/band_path.h"
#include "tessork/core/pitch_follow.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr std::uint32_t kCapacity = 1602;
constexpr std::size_t kRun = tessork::BandRun::kMaxFrames;
constexpr std::size_t kLength = 4096;
// A steady setting: no drive, half depth.
constexpr float kDriveDb = 0.0f;
constexpr float kDepth = 0.5f;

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
  const fw::FpuGuard guard;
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
  const fw::FpuGuard guard;
  const tessork::PitchFollow follow = steady_follow();
  tessork::BandPath path(isa, kFs, kCapacity);
  path.set_coefficients(follow.coefficients());
  path.dynamics().set_time(100.0f);
  path.dynamics().set_window_length(follow.window_length());
  const auto left = dsp::test::noise(1, kLength, 0.7), right = dsp::test::noise(2, kLength, 0.7);
  tessork::BandRun run;
  run.frames = kRun;
  run.drive_db.fill(kDriveDb);
  run.depth.fill(kDepth);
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

const int kRegistered = [] {
  for (const dsp::Isa isa : dsp::kAllIsas) {
    const std::string name = dsp::isa_name(isa);
    benchmark::RegisterBenchmark(("BM_Crossover/" + name).c_str(), BM_Crossover, isa);
    benchmark::RegisterBenchmark(("BM_BandPath/" + name).c_str(), BM_BandPath, isa);
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
