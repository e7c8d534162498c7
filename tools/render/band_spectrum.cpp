/*
 * Turns a stream of frames into columns of band power. Each frame goes into a ring per channel,
 * and whenever a window centred on the next column is complete, the rings are windowed,
 * transformed and summed into rows. Columns are appended to one flat array, row by row, which is
 * how the accessors index it. Call finish after the last add, since it pads the rings with silence
 * to complete the remaining columns.
 */
#include "band_spectrum.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace render {
namespace {

constexpr double kWindowSeconds = 0.085;

std::mutex& planner_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

BandLayout BandLayout::for_rate(int sample_rate) {
  BandLayout layout;
  layout.sample_rate = sample_rate;
  // Rounding the exponent picks the nearest power of two: at 48000 Hz, 0.085 s is 4080 samples,
  // log2 is about 11.99, and the window becomes 4096 with a hop of 1024. The clamp keeps windows
  // between 256 and 65536.
  const double exponent = std::round(std::log2(kWindowSeconds * sample_rate));
  layout.window = size_t{1} << static_cast<int>(std::clamp(exponent, 8.0, 16.0));
  layout.hop = layout.window / 4;
  const double octaves = std::log2(kBandHighHz / kBandLowHz);
  for (size_t i = 0; i <= kBandRows; ++i) {
    layout.edges_hz.push_back(kBandLowHz * std::exp2(octaves * static_cast<double>(i) / kBandRows));
  }
  return layout;
}

BandSpectrum::BandSpectrum(uint32_t channels, int sample_rate)
    : layout_(BandLayout::for_rate(sample_rate)),
      channels_(channels),
      hann_(layout_.window),
      history_(channels, std::vector<float>(layout_.window, 0.0f)),
      next_due_(layout_.window / 2),
      bin_power_(layout_.window / 2 + 1) {
  const size_t n = layout_.window;
  for (size_t i = 0; i < n; ++i) {
    hann_[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
  }
  // Rows narrower than a bin (the lowest octaves) take the bin nearest their centre.
  const double bin_hz = static_cast<double>(sample_rate) / n;
  const size_t bins = n / 2 + 1;
  for (size_t row = 0; row < layout_.rows(); ++row) {
    const double low = layout_.edges_hz[row], high = layout_.edges_hz[row + 1];
    // Rounding both edges up gives half-open ranges, so a bin lying exactly on an edge belongs to
    // the upper row only. At 48000 Hz the first row, about 20 to 20.6 Hz, falls between bins 1 and
    // 2; both edges round to 2, so the range is empty and bin 2 is taken instead.
    size_t first = std::min(bins, static_cast<size_t>(std::ceil(low / bin_hz)));
    size_t last = std::min(bins, static_cast<size_t>(std::ceil(high / bin_hz)));
    if (first >= last) {
      const auto nearest = static_cast<size_t>(std::lround(std::sqrt(low * high) / bin_hz));
      // A row whose centre lies beyond the last bin gets the empty range [0, 0), which sums to 0.
      first = nearest < bins ? nearest : 0;
      last = nearest < bins ? nearest + 1 : 0;
    }
    row_bins_.emplace_back(first, last);
  }
  fft_in_ = fftw_alloc_real(n);
  fft_out_ = fftw_alloc_complex(bins);
  const std::lock_guard lock(planner_lock());
  // The plan is tied to these two buffers, so they are allocated first and every channel is
  // transformed through them in turn.
  plan_ = fftw_plan_dft_r2c_1d(static_cast<int>(n), fft_in_, fft_out_, FFTW_ESTIMATE);
}

BandSpectrum::~BandSpectrum() {
  {
    // Destroying a plan touches the planner's shared state too, so it takes the same lock as
    // planning.
    const std::lock_guard lock(planner_lock());
    fftw_destroy_plan(plan_);
  }
  fftw_free(fft_in_);
  fftw_free(fft_out_);
}

void BandSpectrum::add(const float* interleaved, size_t frames) {
  for (size_t f = 0; f < frames; ++f) push(interleaved + f * channels_);
  real_frames_ += frames;
}

void BandSpectrum::finish() {
  // Rounds up to one column per started hop: 2500 frames with a hop of 1024 owe 3 columns, centred
  // on frames 0, 1024 and 2048.
  const uint64_t owed = (real_frames_ + layout_.hop - 1) / layout_.hop;
  const std::vector<float> silence(channels_, 0.0f);
  while (columns() < owed) push(silence.data());
}

void BandSpectrum::push(const float* frame) {
  for (uint32_t c = 0; c < channels_; ++c) history_[c][ring_pos_] = frame[c];
  ring_pos_ = ring_pos_ + 1 == layout_.window ? 0 : ring_pos_ + 1;
  // The first column falls due after half a window, when the ring holds half a window of initial
  // zeros followed by the first real frames, which centres it on frame 0.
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
    fftw_execute(plan_);
    for (size_t k = 0; k < bin_power_.size(); ++k) {
      bin_power_[k] += fft_out_[k][0] * fft_out_[k][0] + fft_out_[k][1] * fft_out_[k][1];
    }
  }
  for (const auto& [first, last] : row_bins_) {
    double sum = 0;
    for (size_t k = first; k < last; ++k) sum += bin_power_[k];
    powers_.push_back(static_cast<float>(sum));
  }
}

}  // namespace render
