// The short-time spectra against a direct DFT computed here in double precision, on signals whose
// spectra differ in kind: a sine on a bin (its power in three bins), a sine halfway between bins
// (the widest main lobe), an exponential chirp through every row, and white noise up to the
// Nyquist bin, which the real FFT packs beside the DC bin.

#include "band_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace render {
namespace {

enum class Signal { kSine, kChirp, kNoise };

struct Case {
  const char* name;
  Signal signal;
  int rate;
  uint32_t channels;
  double bins;    // a sine's frequency in bins of the window
  size_t window;  // the 85 ms window's length at this rate
};

constexpr std::array kCases{
    Case{"sine on bin 40 at 48 kHz, mono", Signal::kSine, 48000, 1, 40, 4096},
    Case{"sine between bins 114 and 115 at 44.1 kHz, stereo", Signal::kSine, 44100, 2, 114.5, 4096},
    Case{"chirp from 20 Hz to 20 kHz at 96 kHz, mono", Signal::kChirp, 96000, 1, 0, 8192},
    Case{"white noise at 22.05 kHz, stereo", Signal::kNoise, 22050, 2, 0, 2048},
};

constexpr double kSeconds = 0.5;  // never a whole number of hops: the last column is padded
constexpr uint32_t kNoiseSeed = 7;

// Interleaved; a second channel differs from the first, so a spectrum of one channel alone, or
// of their sum, would not match.
std::vector<float> make_signal(const Case& c) {
  const auto frames = static_cast<size_t>(kSeconds * c.rate);
  std::vector<float> out;
  std::mt19937 random(kNoiseSeed);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  const double hz = c.bins * c.rate / static_cast<double>(c.window);
  const double sweep = std::log(20000.0 / 20.0);
  for (size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / c.rate;
    double phase = 0;
    if (c.signal == Signal::kSine) phase = 2 * std::numbers::pi * hz * t;
    if (c.signal == Signal::kChirp) {
      phase = 2 * std::numbers::pi * 20 * kSeconds / sweep * std::expm1(t / kSeconds * sweep);
    }
    for (uint32_t ch = 0; ch < c.channels; ++ch) {
      const double x =
          c.signal == Signal::kNoise ? noise(random) : (0.5 - 0.2 * ch) * std::sin(phase + ch);
      out.push_back(static_cast<float>(x));
    }
  }
  return out;
}

// One channel's window centred on frame `centre`, zero outside the signal: its DFT X_k for
// k = 0..n/2 summed term by term, and δ, a bound on how far an FFT's X_k may lie from it.
struct DirectDft {
  std::vector<double> power;  // |X_k|²
  double error = 0;           // δ
};

DirectDft direct_dft(const std::vector<float>& signal, uint32_t channels, uint32_t channel,
                     int64_t centre, size_t n) {
  const auto frames = static_cast<int64_t>(signal.size() / channels);
  std::vector<double> x(n, 0.0);
  double magnitude_sum = 0;
  for (size_t t = 0; t < n; ++t) {
    const int64_t at = centre - static_cast<int64_t>(n / 2) + static_cast<int64_t>(t);
    if (at < 0 || at >= frames) continue;
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(t) / n);
    x[t] = signal[static_cast<size_t>(at) * channels + channel] * hann;
    magnitude_sum += std::abs(x[t]);
  }
  std::vector<double> cosine(n), sine(n);
  for (size_t m = 0; m < n; ++m) {
    cosine[m] = std::cos(2 * std::numbers::pi * static_cast<double>(m) / n);
    sine[m] = std::sin(2 * std::numbers::pi * static_cast<double>(m) / n);
  }
  DirectDft dft;
  for (size_t k = 0; k <= n / 2; ++k) {
    double re = 0, im = 0;
    for (size_t t = 0; t < n; ++t) {
      const size_t m = k * t % n;
      re += x[t] * cosine[m];
      im -= x[t] * sine[m];
    }
    dft.power.push_back(re * re + im * im);
  }
  // A sum of n products in double lies within (n + 1)·2⁻⁵³·Σ|x_t| of the exact one, per part;
  // windows and twiddles rounded to a few ulps add a few more n·2⁻⁵³. An FFT's sum over its
  // log₂ n stages errs by far less. 3·n·2⁻⁵³·Σ|x_t| covers both sides and both parts.
  dft.error = 3.0 * static_cast<double>(n) * 0x1p-53 * magnitude_sum;
  return dft;
}

// The bins whose centre frequency lies in the row; a row narrower than a bin takes the bin
// nearest its geometric centre, and rows above the Nyquist frequency none.
std::vector<size_t> bins_of_row(const BandLayout& layout, size_t row) {
  const double bin_hz = static_cast<double>(layout.sample_rate) / layout.window;
  const double low = layout.edges_hz[row], high = layout.edges_hz[row + 1];
  std::vector<size_t> bins;
  for (size_t k = 0; k <= layout.window / 2; ++k) {
    if (k * bin_hz >= low && k * bin_hz < high) bins.push_back(k);
  }
  const auto nearest = static_cast<size_t>(std::lround(std::sqrt(low * high) / bin_hz));
  if (bins.empty() && nearest <= layout.window / 2) bins.push_back(nearest);
  return bins;
}

TEST(BandSpectrum, RowsHoldTheDirectDftsBinPowersToFloatRounding) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> signal = make_signal(c);
    const size_t frames = signal.size() / c.channels;
    BandSpectrum spectrum(c.channels, c.rate);
    constexpr size_t kBlock = 997;  // as a render feeds it, in blocks of any size
    for (size_t at = 0; at < frames; at += kBlock) {
      spectrum.add(signal.data() + at * c.channels, std::min(kBlock, frames - at));
    }
    spectrum.finish();
    const BandLayout& layout = spectrum.layout();
    ASSERT_EQ(layout.window, c.window);
    ASSERT_EQ(layout.hop, c.window / 4);
    ASSERT_EQ(spectrum.columns(), (frames + layout.hop - 1) / layout.hop);

    for (const size_t column : {size_t{0}, spectrum.columns() / 2, spectrum.columns() - 1}) {
      std::vector<DirectDft> dfts;
      for (uint32_t ch = 0; ch < c.channels; ++ch) {
        dfts.push_back(direct_dft(signal, c.channels, ch, static_cast<int64_t>(column * layout.hop),
                                  layout.window));
      }
      for (size_t row = 0; row < layout.rows(); ++row) {
        SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
        double expected = 0;
        double error = 0;  // Σ over the row's bins of 2·|X_k|·δ + δ²
        for (const size_t k : bins_of_row(layout, row)) {
          for (const DirectDft& dft : dfts) {
            expected += dft.power[k];
            error += 2 * std::sqrt(dft.power[k]) * dft.error + dft.error * dft.error;
          }
        }
        // The row's power is kept as a float: rounding to it moves the value by up to 2⁻²⁴ of
        // itself, and the double sum of the row's bins by m·2⁻⁵³ more. 2⁻²³ covers both.
        const double tolerance = error + 0x1p-23 * (expected + error);
        EXPECT_NEAR(spectrum.power(column, row), expected, tolerance);
      }
    }
  }
}

}  // namespace
}  // namespace render
