/*
 * Holds the state that carries the four bands' levels from one run to the next, and instantiates
 * the passes for one frame per vector.
 */
#include "tessork/core/band_dynamics.h"

#include "tessork/core/band_dynamics_run.h"
#include "tessork/core/one_pole.h"

namespace tessork {

using dsp::simd::F4;

namespace {
// −1 sets every bit, as a vector comparison does, so step_run_as can combine it with its masks.
constexpr dsp::simd::I4 kAllRising = {-1, -1, -1, -1};
}  // namespace

// Until set_time is called, coefficients of 1 make each level land on its target within one frame.
BandDynamics::BandDynamics(float sample_rate, std::uint32_t window_capacity)
    : sample_rate_(sample_rate),
      window_(window_capacity),
      level_db_(dsp::simd::splat(kSilenceDb)),
      rising_(kAllRising),
      attack_(dsp::simd::splat(1.0f)),
      release_(dsp::simd::splat(1.0f)) {}

void BandDynamics::set_time(float time_percent) {
  for (int b = 0; b < 4; ++b) {
    const auto i = static_cast<std::size_t>(b);
    // At 50 percent, band 0's 30 ms attack becomes 15 ms.
    attack_[b] = one_pole_coefficient(kAttackMs[i] * time_percent / 100.0f, sample_rate_);
    release_[b] = one_pole_coefficient(kReleaseMs[i] * time_percent / 100.0f, sample_rate_);
  }
}

void BandDynamics::reset() {
  window_.clear();
  level_db_ = dsp::simd::splat(kSilenceDb);
  rising_ = kAllRising;
  gain_db_ = F4{};
}

void BandDynamics::step_run(BandRun& run, bool stereo) {
  step_run_as<F4>(run, stereo);
}

}  // namespace tessork
