#include "tessork/core/band_dynamics.h"

#include "tessork/core/fast_math.h"
#include "tessork/core/gain_law.h"
#include "tessork/core/one_pole.h"

namespace tessork {

using simd::F4;

BandDynamics::BandDynamics(float sample_rate, std::uint32_t window_capacity)
    : sample_rate_(sample_rate),
      window_(window_capacity),
      level_db_(simd::splat(kSilenceDb)),
      attack_(simd::splat(1.0f)),
      release_(simd::splat(1.0f)) {}

void BandDynamics::set_time(float time_percent) {
  for (int b = 0; b < 4; ++b) {
    const auto i = static_cast<std::size_t>(b);
    attack_[b] = one_pole_coefficient(kAttackMs[i] * time_percent / 100.0f, sample_rate_);
    release_[b] = one_pole_coefficient(kReleaseMs[i] * time_percent / 100.0f, sample_rate_);
  }
}

void BandDynamics::reset() {
  window_.clear();
  level_db_ = simd::splat(kSilenceDb);
  gain_db_ = F4{};
}

std::array<float, 2> BandDynamics::step(const StereoBands& bands, bool stereo,
                                        const BandInputs& in) {
  BandRun run;
  run.frames = 1;
  run.bands[0] = bands;
  run.drive_db[0] = in.drive_db;
  run.depth[0] = in.depth;
  run.gains[0] = F4{in.gains[0], in.gains[1], in.gains[2], in.gains[3]};
  run.upward = in.upward;
  run.downward = in.downward;
  step_run(run, stereo);
  return run.wet[0];
}

void BandDynamics::step_run(BandRun& run, bool stereo) {
  const std::size_t n = run.frames;
  std::array<F4, BandRun::kMaxFrames> value;

  // Window means: the running sum ties each frame to the one before, but only by one addition.
  for (std::size_t f = 0; f < n; ++f) {
    const F4 x = run.bands[f].left, y = run.bands[f].right;
    value[f] = window_.step(stereo ? (x * x + y * y) * 0.5f : x * x);
  }
  // Levels in dB: independent frames.
  for (std::size_t f = 0; f < n; ++f)
    value[f] = fast::power_db(value[f] + 1e-12f) + run.drive_db[f];
  // Attack and release: rising levels use the attack coefficient.
  F4 level = level_db_;
  for (std::size_t f = 0; f < n; ++f) {
    level += (value[f] - level) * simd::select_less(level, value[f], attack_, release_);
    value[f] = level;
  }
  level_db_ = level;
  // Gain law, factor and the wet sum, band 1 first as one band at a time would add them.
  for (std::size_t f = 0; f < n; ++f) {
    const F4 gain = GainLaw::gain_db(value[f], run.upward, run.downward);
    if (f + 1 == n) gain_db_ = gain;
    const F4 factor = 1.0f + run.depth[f] * (fast::db_gain(gain) * run.gains[f] - 1.0f);
    const F4 wet_left = run.bands[f].left * factor;
    const F4 wet_right = run.bands[f].right * factor;
    run.wet[f] = {((wet_left[0] + wet_left[1]) + wet_left[2]) + wet_left[3],
                  ((wet_right[0] + wet_right[1]) + wet_right[2]) + wet_right[3]};
  }
}

}  // namespace tessork
