// Per-band level, gain law and weighting into the wet sum.
//
// Each band's energy ((x² + y²) / 2 in stereo, so a stereo pair of one signal reads like mono)
// is averaged over one period of the band pitch, turned into dB (+ drive), smoothed with attack
// and release times that are longer for lower bands, and mapped through the gain law. The band's
// factor is G = 1 + depth · (10^(gdb / 20) · g − 1): depth 0 leaves the plain crossover sum, with
// band gains g included in the blend and so without effect. Levels are mean-square dB re full
// scale: a full-scale sine reads about −3 dB. [audio thread]
#pragma once

#include <array>
#include <cstdint>

#include "tessork/core/band_window.h"

namespace tessork {

struct BandInputs {
  float drive_db;                 // smoothed
  float depth;                    // smoothed fraction 0 … 1
  std::array<float, 4> gains;     // smoothed linear band gains
  float upward, downward;         // fractions 0 … 1
};

class BandDynamics {
 public:
  static constexpr std::array<float, 4> kAttackMs = {30.0f, 15.0f, 8.0f, 4.0f};
  static constexpr std::array<float, 4> kReleaseMs = {200.0f, 160.0f, 120.0f, 90.0f};
  static constexpr float kSilenceDb = -120.0f;

  BandDynamics(float sample_rate, std::uint32_t window_capacity);

  // `time` in percent scales every attack and release time.
  void set_time(float time_percent);
  void set_window_length(std::uint32_t length);
  // Clears windows, levels and gains; window lengths and coefficients stay.
  void reset();

  // One frame: the four band samples of each channel in, the wet sample of each channel out.
  // A mono engine passes its band samples as `left` and ignores the right result.
  std::array<float, 2> step(const std::array<float, 4>& left, const std::array<float, 4>& right,
                            bool stereo, const BandInputs& in);

  const std::array<float, 4>& levels_db() const { return level_db_; }
  const std::array<float, 4>& gains_db() const { return gain_db_; }

 private:
  float sample_rate_;
  std::array<BandWindow, 4> windows_;
  std::array<float, 4> level_db_{};
  std::array<float, 4> gain_db_{};
  std::array<float, 4> attack_{};
  std::array<float, 4> release_{};
};

}  // namespace tessork
