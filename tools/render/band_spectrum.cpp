/*
 * Turns an interleaved stream into columns of spectral power per frequency row. Each added frame
 * goes into one ring per channel, and when the pushed count reaches next_due_ the rings are
 * windowed, transformed and summed into a new column. finish pushes silence until the last columns
 * are measured, so it must follow the final add: audio added later would land behind that padding.
 */
#include "band_spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {
namespace {

constexpr double kWindowSeconds = 0.085;

}  // namespace

BandLayout BandLayout::for_rate(int sample_rate) {
  BandLayout layout;
  layout.sample_rate = sample_rate;
  // Rounding the exponent picks the nearest power of two on a log scale: 48000 Hz gives 4080
  // samples, log2 about 11.99, hence 4096. The clamp keeps windows between 256 and 65536.
  const double exponent = std::round(std::log2(kWindowSeconds * sample_rate));
  layout.window = size_t{1} << static_cast<int>(std::clamp(exponent, 8.0, 16.0));
  layout.hop = layout.window / 4;
  const double octaves = std::log2(kBandHighHz / kBandLowHz);
  for (size_t i = 0; i <= kBandRows; ++i) {
    layout.edges_hz.push_back(kBandLowHz * std::exp2(octaves * static_cast<double>(i) / kBandRows));
  }
  return layout;
}

// The rings start silent and the first column falls due after half a window, which centres it on
// frame 0.
BandSpectrum::BandSpectrum(uint32_t channels, int sample_rate)
    : layout_(BandLayout::for_rate(sample_rate)),
      channels_(channels),
      hann_(layout_.window),
      history_(channels, std::vector<float>(layout_.window, 0.0f)),
      next_due_(layout_.window / 2),
      bin_power_(layout_.window / 2 + 1),
      fft_(layout_.window / 2, false),
      fft_in_(layout_.window),
      fft_out_(layout_.window / 2) {
  const size_t n = layout_.window;
  for (size_t i = 0; i < n; ++i) {
    hann_[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
  }
  // Rows narrower than a bin (the lowest octaves) take the bin nearest their centre.
  const double bin_hz = static_cast<double>(sample_rate) / n;
  const size_t bins = n / 2 + 1;
  for (size_t row = 0; row < layout_.rows(); ++row) {
    const double low = layout_.edges_hz[row], high = layout_.edges_hz[row + 1];
    // Rounding both edges up takes the bins from low up to but not including high, so adjacent
    // rows don't count a bin twice here.
    size_t first = std::min(bins, static_cast<size_t>(std::ceil(low / bin_hz)));
    size_t last = std::min(bins, static_cast<size_t>(std::ceil(high / bin_hz)));
    if (first >= last) {
      const auto nearest = static_cast<size_t>(std::lround(std::sqrt(low * high) / bin_hz));
      // A centre beyond the last bin leaves an empty range, which sums to 0.
      first = nearest < bins ? nearest : 0;
      last = nearest < bins ? nearest + 1 : 0;
    }
    row_bins_.emplace_back(first, last);
  }
}

void BandSpectrum::add(const float* interleaved, size_t frames) {
  for (size_t f = 0; f < frames; ++f) push(interleaved + f * channels_);
  real_frames_ += frames;
}

void BandSpectrum::finish() {
  // Rounds up: 48000 frames at a hop of 1024 owe 47 columns, the last centred on frame 47104.
  // Padding isn't counted in real_frames_, so a repeated call adds nothing.
  const uint64_t owed = (real_frames_ + layout_.hop - 1) / layout_.hop;
  const std::vector<float> silence(channels_, 0.0f);
  while (columns() < owed) push(silence.data());
}

void BandSpectrum::push(const float* frame) {
  for (uint32_t c = 0; c < channels_; ++c) history_[c][ring_pos_] = frame[c];
  ring_pos_ = ring_pos_ + 1 == layout_.window ? 0 : ring_pos_ + 1;
  if (++pushed_ == next_due_) {
    measure_column();
    next_due_ += layout_.hop;
  }
}

void BandSpectrum::measure_column() {
  const size_t n = layout_.window;
  std::fill(bin_power_.begin(), bin_power_.end(), 0.0);
  for (const std::vector<float>& ring : history_) {
    // The ring's oldest sample sits at ring_pos_.
    for (size_t i = 0; i < n; ++i) {
      const size_t at = ring_pos_ + i < n ? ring_pos_ + i : ring_pos_ + i - n;
      fft_in_[i] = ring[at] * hann_[i];
    }
    fft_.transform_real(fft_in_.data(), fft_out_.data());
    // The real-valued DC and Nyquist bins share the first complex slot.
    bin_power_[0] += fft_out_[0].real() * fft_out_[0].real();
    bin_power_[n / 2] += fft_out_[0].imag() * fft_out_[0].imag();
    for (size_t k = 1; k < n / 2; ++k) bin_power_[k] += std::norm(fft_out_[k]);
  }
  for (const auto& [first, last] : row_bins_) {
    double sum = 0;
    for (size_t k = first; k < last; ++k) sum += bin_power_[k];
    // Appending one value per row, in row order, keeps the layout that columns() and power() index
    // by.
    powers_.push_back(static_cast<float>(sum));
  }
}

}  // namespace render
