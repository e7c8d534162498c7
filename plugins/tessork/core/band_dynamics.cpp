#include "tessork/core/band_dynamics.h"

#include "tessork/core/band_dynamics_run.h"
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
  step_run_as<F4>(run, stereo);
}

}  // namespace tessork
