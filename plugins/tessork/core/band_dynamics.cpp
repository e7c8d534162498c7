#include "tessork/core/band_dynamics.h"

#include <algorithm>
#include <cmath>

#include "tessork/core/gain_law.h"
#include "tessork/core/one_pole.h"

namespace tessork {

BandDynamics::BandDynamics(float sample_rate, std::uint32_t window_capacity)
    : sample_rate_(sample_rate),
      windows_{BandWindow(window_capacity), BandWindow(window_capacity),
               BandWindow(window_capacity), BandWindow(window_capacity)} {
  level_db_.fill(kSilenceDb);
  attack_.fill(1.0f);
  release_.fill(1.0f);
}

void BandDynamics::set_time(float time_percent) {
  for (std::size_t b = 0; b < 4; ++b) {
    attack_[b] = one_pole_coefficient(kAttackMs[b] * time_percent / 100.0f, sample_rate_);
    release_[b] = one_pole_coefficient(kReleaseMs[b] * time_percent / 100.0f, sample_rate_);
  }
}

void BandDynamics::set_window_length(std::uint32_t length) {
  for (auto& w : windows_) w.set_next_length(length);
}

void BandDynamics::reset() {
  for (auto& w : windows_) w.clear();
  level_db_.fill(kSilenceDb);
  gain_db_.fill(0.0f);
}

std::array<float, 2> BandDynamics::step(const std::array<float, 4>& left,
                                        const std::array<float, 4>& right, bool stereo,
                                        const BandInputs& in) {
  std::array<float, 2> wet = {0.0f, 0.0f};
  for (std::size_t b = 0; b < 4; ++b) {
    const float x = left[b];
    const float y = right[b];
    const float energy = stereo ? (x * x + y * y) * 0.5f : x * x;
    const float mean = windows_[b].step(energy);
    const float level = 10.0f * std::log10(mean + 1e-12f) + in.drive_db;

    float& p = level_db_[b];
    p += (level - p) * (level > p ? attack_[b] : release_[b]);

    gain_db_[b] = GainLaw::gain_db(p, in.upward, in.downward);
    const float factor = 1.0f + in.depth * (std::pow(10.0f, gain_db_[b] / 20.0f) * in.gains[b] - 1.0f);
    wet[0] += x * factor;
    wet[1] += y * factor;
  }
  return wet;
}

}  // namespace tessork
