// The pitch tracker's per-sample cost at 48 kHz, hops included, and its hot spot, the YIN
// difference function (vectorised kernel in each instruction set against the plain loop).
//
// Each iteration processes 4800 samples (100 ms, 20 hops); the "per_sample" counter is the
// average time per input sample, the figure the engine's budget is about.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "common/dsp/isa.h"
#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tracker.h"
#include "common/dsp/yin.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr std::size_t kBlock = 4800;

// A bass line of four held notes, one second each, so that the tracker follows, switches and
// bends.
std::vector<float> tonal_signal(std::size_t frames) {
  std::vector<dsp::test::BassNote> score;
  const float notes[] = {33.0f, 40.0f, 45.0f, 36.0f};
  for (std::size_t i = 0; i * 48000 < frames; ++i) {
    const float note = notes[i % std::size(notes)];
    score.push_back({static_cast<double>(i), 1.0, note, note, 0.6f});
  }
  return dsp::test::synthesize(score, kRate, static_cast<double>(frames) / kRate).samples;
}

class CountingSink final : public dsp::PitchSink {
 public:
  void retune(float note, bool) override {
    ++calls;
    last = note;
  }
  void bend(float note) override {
    ++calls;
    last = note;
  }
  std::uint64_t calls = 0;
  float last = 0.0f;
};

void run_tracker(benchmark::State& state, const std::vector<float>& x, dsp::Source source) {
  dsp::Tracker tracker(kRate);
  tracker.configure(-42.0f, source, dsp::Pitch{}, false);
  CountingSink sink;
  std::size_t at = 0;
  for (std::size_t i = 0; i < 24000; ++i) tracker.process(x[i], sink);  // warm up: note on
  at = 24000;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBlock; ++i) {
      tracker.process(x[at], sink);
      if (++at == x.size()) at = 0;
    }
    benchmark::DoNotOptimize(sink.last);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBlock),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["note_active"] = tracker.note_active() ? 1 : 0;
  state.counters["sink_calls"] = static_cast<double>(sink.calls);
}

void BM_TrackerProcess_Tonal(benchmark::State& state) {
  static const std::vector<float> x = tonal_signal(4 * 48000);
  run_tracker(state, x, dsp::Source::Audio);
}
BENCHMARK(BM_TrackerProcess_Tonal);

void BM_TrackerProcess_Silence(benchmark::State& state) {
  static const std::vector<float> x(48000, 0.0f);
  run_tracker(state, x, dsp::Source::Audio);
}
BENCHMARK(BM_TrackerProcess_Silence);

void BM_TrackerProcess_NoteSource(benchmark::State& state) {
  static const std::vector<float> x = tonal_signal(4 * 48000);
  run_tracker(state, x, dsp::Source::Note);
}
BENCHMARK(BM_TrackerProcess_NoteSource);

void BM_TrackerProcess_Midi(benchmark::State& state) {
  static const std::vector<float> x = tonal_signal(4 * 48000);
  run_tracker(state, x, dsp::Source::MIDI);
}
BENCHMARK(BM_TrackerProcess_Midi);

// One analysis' worth of detector at the 48 kHz shapes: N 403, L 204.
void BM_YinDetect48k(benchmark::State& state) {
  std::vector<float> window(403);
  for (std::size_t i = 0; i < window.size(); ++i) {
    window[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 110.0 * i / 6000.0));
  }
  dsp::Yin yin(204);
  for (auto _ : state) {
    auto found = yin.detect(window, 6000.0f, 30.0f, 500.0f);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_YinDetect48k);

void BM_YinDifference_Vectorised(benchmark::State& state, dsp::Isa isa) {
  if (!dsp::isa_supported(isa)) return state.SkipWithError("the processor lacks this variant");
  std::vector<float> x(403), d(204);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(0.37 * i));
  // Sizes the optimiser cannot see, as in the tracker: with constants it builds a clone of the
  // kernel for them that the plug-in never runs (and that was a third slower with AVX2).
  std::size_t w = 202, max_lag = 201;
  benchmark::DoNotOptimize(w);
  benchmark::DoNotOptimize(max_lag);
  for (auto _ : state) {
    dsp::yin_difference(x.data(), w, max_lag, d.data(), isa);
    benchmark::DoNotOptimize(d.data());
    benchmark::ClobberMemory();
  }
}
const int kRegistered = [] {
  for (const dsp::Isa isa : dsp::kAllIsas) {
    benchmark::RegisterBenchmark(
        (std::string("BM_YinDifference_Vectorised/") + dsp::isa_name(isa)).c_str(),
        BM_YinDifference_Vectorised, isa);
  }
  return 0;
}();

// The same sums, lag after lag (a float reduction, which the compiler may not reorder).
__attribute__((noinline)) void plain_difference(const float* x, std::size_t w, std::size_t max_lag,
                                                float* d) {
  for (std::size_t tau = 1; tau <= max_lag; ++tau) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < w; ++i) {
      const float e = x[i] - x[i + tau];
      sum += e * e;
    }
    d[tau] = sum;
  }
}

void BM_YinDifference_Plain(benchmark::State& state) {
  std::vector<float> x(403), d(204);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(0.37 * i));
  for (auto _ : state) {
    plain_difference(x.data(), 202, 201, d.data());
    benchmark::DoNotOptimize(d.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_YinDifference_Plain);

}  // namespace

BENCHMARK_MAIN();
