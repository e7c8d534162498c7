#pragma once
// Peak, RMS and short-term level of an interleaved stream, fed block by block. The short-term
// level is the RMS over the last 400 ms (EBU R 128's momentary window, unweighted), one value
// every 10 ms: long enough to follow notes rather than waveform cycles. [one thread]

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

inline constexpr double kShortTermWindowSeconds = 0.4;
inline constexpr double kShortTermHopSeconds = 0.01;

// 20·log10(linear), with -infinity for silence.
double amplitude_db(double linear);

class LevelMeter {
 public:
  LevelMeter(uint32_t channels, int sample_rate);

  void add(const float* interleaved, size_t frames);

  double peak() const { return peak_; }
  double rms() const;
  // One dB value per hop, at the end of each hop; the first window is averaged over the
  // hops seen so far.
  const std::vector<double>& short_term_db() const { return short_term_db_; }

 private:
  void close_hop();

  uint32_t channels_;
  size_t hop_frames_;
  size_t hops_per_window_;
  double peak_ = 0;
  double total_square_ = 0;
  uint64_t total_frames_ = 0;
  double hop_square_ = 0;
  size_t hop_fill_ = 0;
  std::vector<double> hop_squares_;  // the window's hops, as a ring
  std::vector<double> short_term_db_;
};

}  // namespace render
