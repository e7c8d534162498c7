/*
 * Accumulates squared samples at two scales: totals for rms() over the whole stream, and hops
 * whose sums sit in a ring for the short-term level. Blocks passed to add() may have any size,
 * because a partly filled hop carries over to the next call; close_hop() turns each full hop into
 * one dB value.
 */
#include "level_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

double amplitude_db(double linear) {
  return linear > 0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

LevelMeter::LevelMeter(uint32_t channels, int sample_rate)
    : channels_(channels),
      hop_frames_(std::max<size_t>(
          1, static_cast<size_t>(std::lround(sample_rate * kShortTermHopSeconds)))),
      hops_per_window_(
          static_cast<size_t>(std::lround(kShortTermWindowSeconds / kShortTermHopSeconds))),
      hop_squares_(hops_per_window_, 0.0) {}

void LevelMeter::add(const float* interleaved, size_t frames) {
  for (size_t f = 0; f < frames; ++f) {
    double frame_square = 0;
    for (uint32_t c = 0; c < channels_; ++c) {
      const double x = interleaved[f * channels_ + c];
      peak_ = std::max(peak_, std::abs(x));
      frame_square += x * x;
    }
    total_square_ += frame_square;
    hop_square_ += frame_square;
    if (++hop_fill_ == hop_frames_) close_hop();
  }
  total_frames_ += frames;
}

void LevelMeter::close_hop() {
  // The number of values produced so far doubles as the ring position: with 40 hops per window,
  // hop 40, counted from 0, overwrites slot 0.
  hop_squares_[short_term_db_.size() % hops_per_window_] = hop_square_;
  // Summed afresh each hop, so no rounding drift builds up over long files.
  double window_square = 0;
  for (const double s : hop_squares_) window_square += s;
  const size_t hops = std::min(short_term_db_.size() + 1, hops_per_window_);
  const double samples = static_cast<double>(hop_frames_ * hops * channels_);
  short_term_db_.push_back(amplitude_db(std::sqrt(window_square / samples)));
  hop_square_ = 0;
  hop_fill_ = 0;
}

double LevelMeter::rms() const {
  if (total_frames_ == 0) return 0;
  return std::sqrt(total_square_ / static_cast<double>(total_frames_ * channels_));
}

}  // namespace render
