// Per-band level, gain law and weighting into the wet sum, all four bands at once (band b in
// lane b).
//
// Each band's energy ((x² + y²) / 2 in stereo, so a stereo pair of one signal reads like mono)
// is averaged over one period of the band pitch, turned into dB (+ drive), smoothed with attack
// and release times that are longer for lower bands, and mapped through the gain law. A band
// whose smoothed level is below the lift fade (−84 dB, where the law gives 0 dB) is silent, not
// quiet: it is `rising`, and takes its measured level at once for as long as that level does not
// fall, so a note after silence starts at its own level instead of climbing from −120 dB through
// the lift zone (up to +24 dB for 20 to 40 ms). The first fall clears `rising`. The band's
// factor is G = 1 + depth · (10^(gdb / 20) · g − 1): depth 0 leaves the plain crossover sum, with
// band gains g included in the blend and so without effect. Levels are mean-square dB re full
// scale: a full-scale sine reads about −3 dB. [audio thread]
#pragma once

#include <array>
#include <cstdint>

#include "common/dsp/simd.h"
#include "tessork/core/band_window.h"
#include "tessork/core/crossover.h"

namespace tessork {

// A run of consecutive frames for `BandDynamics::step_run`: their bands and smoothed inputs.
struct BandRun {
  static constexpr std::size_t kMaxFrames = 64;
  std::size_t frames = 0;
  std::array<float, kMaxFrames> left, right;  // the dry input, for the crossover that fills bands
  std::array<StereoBands, kMaxFrames> bands;
  std::array<float, kMaxFrames> drive_db;
  std::array<float, kMaxFrames> depth;
  std::array<dsp::simd::F4, kMaxFrames> gains;
  float upward = 1.0f, downward = 1.0f;
  std::array<std::array<float, 2>, kMaxFrames> wet;  // out
};

class BandDynamics {
 public:
  static constexpr std::array<float, 4> kAttackMs = {30.0f, 15.0f, 8.0f, 4.0f};
  static constexpr std::array<float, 4> kReleaseMs = {200.0f, 160.0f, 120.0f, 90.0f};
  static constexpr float kSilenceDb = -120.0f;

  BandDynamics(float sample_rate, std::uint32_t window_capacity);

  // `time` in percent scales every attack and release time.
  void set_time(float time_percent);
  void set_window_length(std::uint32_t length) { window_.set_next_length(length); }
  // Clears the window, levels and gains and sets every band rising, as at construction; window
  // length and coefficients stay.
  void reset();

  // A run of frames, in passes over the run: a frame's level, gain and factor do not wait for the
  // previous frame's, so the processor overlaps them. Fills `run.wet`. Mono reads only the left
  // bands and leaves zeros on the right of `run.wet`.
  void step_run(BandRun& run, bool stereo);
  // The same with the frame-independent passes on V, 1, 2 or 4 frames of 4 bands per vector
  // (band_dynamics_run.h); V wider than F4 only inside functions compiled for it.
  template <class V>
  void step_run_as(BandRun& run, bool stereo);

  std::array<float, 4> levels_db() const { return to_array(level_db_); }
  std::array<float, 4> gains_db() const { return to_array(gain_db_); }

 private:
  static std::array<float, 4> to_array(dsp::simd::F4 v) { return {v[0], v[1], v[2], v[3]}; }

  float sample_rate_;
  BandWindow<dsp::simd::F4> window_;
  dsp::simd::F4 level_db_;
  dsp::simd::I4 rising_;  // all bits set in a lane that takes its measured level at once
  dsp::simd::F4 gain_db_{};
  dsp::simd::F4 attack_;
  dsp::simd::F4 release_;
};

}  // namespace tessork
