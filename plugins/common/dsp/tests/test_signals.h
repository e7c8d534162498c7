// Signals and measurements shared by the DSP tests.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace dsp::test {

inline std::vector<float> sine(double hz, double sample_rate, std::size_t frames,
                               double amplitude = 1.0) {
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] = static_cast<float>(amplitude *
                                std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) /
                                         sample_rate));
  }
  return out;
}

inline double rms(std::span<const float> x) {
  double sum = 0.0;
  for (const float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

inline double to_db(double ratio) { return 20.0 * std::log10(ratio); }

// Gain in dB of `process` (one sample in, one out) on a steady sine: the first half of a
// one-second run settles the filter, the second half is measured.
template <typename Process>
double tone_gain_db(Process&& process, double hz, double sample_rate) {
  const auto frames = static_cast<std::size_t>(sample_rate);
  const std::vector<float> in = sine(hz, sample_rate, frames);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) out[i] = process(in[i]);
  const std::size_t half = frames / 2;
  return to_db(rms(std::span(out).subspan(half)) / rms(std::span(in).subspan(half)));
}

}  // namespace dsp::test
