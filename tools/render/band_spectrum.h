#pragma once
// Short-time spectra of an interleaved stream, summed into log-spaced frequency rows: the
// measuring half of the gain map. Hann windows of about 85 ms (4096 points at 44.1 and 48 kHz;
// the power of two nearest 85 ms at other rates, so every rate sees the same resolution) with
// 75 % overlap. Column j is centred on frame j·hop, with silence before the start and after
// the end, so the columns line up with the file's time axis. The channels' powers add, so
// a stereo pair never cancels. A bin's power is |X_k|² of the unnormalised DFT
// X_k = Σ_t x_t·w_t·e^(−2πj·tk/N). The FFT is KissFFT's header-only template, in double
// precision so that its rounding stays far below the float the powers are kept in; each
// instance has its own, so nothing is shared between threads. [one thread per instance]

#include <kissfft/kissfft.hh>

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

inline constexpr double kBandLowHz = 20;
inline constexpr double kBandHighHz = 20000;
inline constexpr size_t kBandRows = 240;  // 24 rows an octave over the ten octaves

// Where the rows lie and how columns step; the same for both streams of one file.
struct BandLayout {
  int sample_rate = 0;
  size_t window = 0;  // FFT length
  size_t hop = 0;
  std::vector<double> edges_hz;  // kBandRows + 1, rising geometrically

  static BandLayout for_rate(int sample_rate);
  size_t rows() const { return edges_hz.size() - 1; }
  double hop_seconds() const { return static_cast<double>(hop) / sample_rate; }
};

class BandSpectrum {
 public:
  BandSpectrum(uint32_t channels, int sample_rate);

  void add(const float* interleaved, size_t frames);
  // Measures the columns still owed: every column centred inside the frames added.
  void finish();

  const BandLayout& layout() const { return layout_; }
  size_t columns() const { return powers_.size() / layout_.rows(); }
  // Summed bin power of row `row` in column `column`; 0 for rows above the Nyquist frequency.
  float power(size_t column, size_t row) const { return powers_[column * layout_.rows() + row]; }

 private:
  void push(const float* frame);
  void measure_column();

  BandLayout layout_;
  uint32_t channels_;
  std::vector<double> hann_;
  std::vector<std::vector<float>> history_;  // per channel, the last `window` samples as a ring
  size_t ring_pos_ = 0;
  uint64_t pushed_ = 0;  // frames in the history, padding included
  uint64_t real_frames_ = 0;
  uint64_t next_due_;  // pushed_ at which the next column's window is complete
  std::vector<std::pair<size_t, size_t>> row_bins_;  // [first, last) bins summed per row
  std::vector<double> bin_power_;
  // A real transform of `window` points runs as a complex one of window / 2.
  kissfft<double> fft_;
  std::vector<double> fft_in_;
  std::vector<std::complex<double>> fft_out_;
  std::vector<float> powers_;
};

}  // namespace render
