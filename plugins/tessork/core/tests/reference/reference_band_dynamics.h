// The plain band dynamics, one band at a time with the library's log10 and pow: the reference the
// four-lane production version must match within float rounding.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "tessork/core/band_dynamics.h"
#include "tessork/core/band_window.h"
#include "tessork/core/gain_law.h"
#include "tessork/core/one_pole.h"

namespace tessork::reference {

struct BandInputs {
  float drive_db;              // smoothed
  float depth;                 // smoothed fraction 0 … 1
  std::array<float, 4> gains;  // smoothed linear band gains
  float upward, downward;      // fractions 0 … 1
};

// For each band, windowed energy becomes a level in dB, an attack/release follower smooths it, and
// the gain law turns it into the factor on both channels.
class BandDynamics {
 public:
  BandDynamics(float sample_rate, std::uint32_t capacity)
      : sample_rate_(sample_rate),
        windows_{BandWindow<float>(capacity), BandWindow<float>(capacity),
                 BandWindow<float>(capacity), BandWindow<float>(capacity)} {
    level_db_.fill(-120.0f);
    rising_.fill(true);
    // A coefficient of 1 makes the level follow its input at once until set_time is called.
    attack_.fill(1.0f);
    release_.fill(1.0f);
  }

  void set_time(float time_percent) {
    for (std::size_t b = 0; b < 4; ++b) {
      // 100 percent keeps the tabled times; 50 halves them.
      attack_[b] = one_pole_coefficient(tessork::BandDynamics::kAttackMs[b] * time_percent / 100.0f,
                                        sample_rate_);
      release_[b] = one_pole_coefficient(
          tessork::BandDynamics::kReleaseMs[b] * time_percent / 100.0f, sample_rate_);
    }
  }
  void set_window_length(std::uint32_t length) {
    for (auto& w : windows_) w.set_next_length(length);
  }
  // The attack and release coefficients survive a reset.
  void reset() {
    for (auto& w : windows_) w.clear();
    level_db_.fill(-120.0f);
    rising_.fill(true);
    gain_db_.fill(0.0f);
  }

  std::array<float, 2> step(const std::array<float, 4>& left, const std::array<float, 4>& right,
                            bool stereo, const BandInputs& in) {
    std::array<float, 2> wet = {0.0f, 0.0f};
    for (std::size_t b = 0; b < 4; ++b) {
      const float x = left[b], y = right[b];
      // Averaging the channels gives identical left and right the same level as mono.
      const float energy = stereo ? (x * x + y * y) * 0.5f : x * x;
      const float mean = windows_[b].step(energy);
      // The small offset keeps the logarithm finite: a zero mean reads −120 dB before drive.
      const float level = 10.0f * std::log10(mean + 1e-12f) + in.drive_db;
      float& p = level_db_[b];
      // Below the fade bottom the band is armed to take rises without attack smoothing. From −120,
      // levels of −20 and −12 are adopted directly; a following −15 disarms it and goes through
      // release, and a later −10 goes through attack until the level sinks below the fade bottom
      // again.
      if (p < GainLaw::kFadeBottom) rising_[b] = true;
      if (rising_[b] && level >= p) {
        p = level;
      } else {
        rising_[b] = false;
        p += (level - p) * (level > p ? attack_[b] : release_[b]);
      }
      gain_db_[b] = GainLaw::gain_db(p, in.upward, in.downward);
      // Depth blends from unchanged to fully processed: −20 dB with band gain 1 and depth 0.5
      // gives 1 + 0.5 × (0.1 − 1) = 0.55.
      const float factor =
          1.0f + in.depth * (std::pow(10.0f, gain_db_[b] / 20.0f) * in.gains[b] - 1.0f);
      wet[0] += x * factor;
      wet[1] += y * factor;
    }
    return wet;
  }

  // Smoothed levels, drive included.
  const std::array<float, 4>& levels_db() const { return level_db_; }
  // The gain law's output alone, before band gain and depth.
  const std::array<float, 4>& gains_db() const { return gain_db_; }

 private:
  float sample_rate_;
  std::array<BandWindow<float>, 4> windows_;
  std::array<float, 4> level_db_{};
  std::array<bool, 4> rising_{};
  std::array<float, 4> gain_db_{};
  std::array<float, 4> attack_{};
  std::array<float, 4> release_{};
};

}  // namespace tessork::reference
