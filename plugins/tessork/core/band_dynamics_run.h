// The passes of BandDynamics::step_run over a run of frames. The two serial ones (window sums,
// attack and release) go frame by frame on four bands; the two that treat each frame on its own
// (levels in dB; gain law and factor) take as many frames as V holds. With V wider than F4 the
// bands arrive as one 8-lane vector per frame (left in lanes 0–3, right in 4–7), which the wet
// sums use whole. Include only where step_run_as is instantiated. [audio thread]
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>

#include "tessork/core/band_dynamics.h"
#include "tessork/core/fast_math.h"
#include "tessork/core/gain_law.h"

namespace tessork {

// Lanes 4g … 4g + 3 of `out` hold per_frame[g]; x − 0 is x, −0 included.
template <class V>
[[gnu::always_inline]] inline void frame_lanes(const float* per_frame, V& out) {
  dsp::simd::F4 lanes[sizeof(V) / sizeof(dsp::simd::F4)];
  for (std::size_t g = 0; g < std::size(lanes); ++g) lanes[g] = per_frame[g] - dsp::simd::F4{};
  std::memcpy(&out, lanes, sizeof out);
}

// Lane k holds ((a_k + b_k) + c_k) + d_k, where a … d are the four bands of frames 0 … 3: the
// frames' band sums, in the order a frame's own sum adds them.
[[gnu::always_inline]] inline dsp::simd::F4 four_sums(dsp::simd::F4 a, dsp::simd::F4 b,
                                                      dsp::simd::F4 c, dsp::simd::F4 d) {
  const dsp::simd::F4 ab_low = __builtin_shufflevector(a, b, 0, 4, 1, 5);
  const dsp::simd::F4 ab_high = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const dsp::simd::F4 cd_low = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const dsp::simd::F4 cd_high = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  const dsp::simd::F4 band1 = __builtin_shufflevector(ab_low, cd_low, 0, 1, 4, 5);
  const dsp::simd::F4 band2 = __builtin_shufflevector(ab_low, cd_low, 2, 3, 6, 7);
  const dsp::simd::F4 band3 = __builtin_shufflevector(ab_high, cd_high, 0, 1, 4, 5);
  const dsp::simd::F4 band4 = __builtin_shufflevector(ab_high, cd_high, 2, 3, 6, 7);
  return ((band1 + band2) + band3) + band4;
}

// Whether any lane of a comparison's mask is set.
[[gnu::always_inline]] inline bool any_lane(dsp::simd::I4 mask) {
  std::uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

template <class V>
[[gnu::always_inline]] inline void BandDynamics::step_run_as(BandRun& run, bool stereo) {
  using dsp::simd::F4;
  using dsp::simd::I4;
  constexpr std::size_t kGroup = sizeof(V) / sizeof(F4);  // frames per vector
  const std::size_t n = run.frames;
  std::array<F4, BandRun::kMaxFrames> value;

  // Window means: the running sum ties each frame to the one before, but only by one addition.
  if (stereo) {
    for (std::size_t f = 0; f < n; ++f) {
      const F4 x = run.bands[f].left, y = run.bands[f].right;
      value[f] = window_.step((x * x + y * y) * 0.5f);
    }
  } else {
    for (std::size_t f = 0; f < n; ++f) {
      const F4 x = run.bands[f].left;
      value[f] = window_.step(x * x);
    }
  }
  // Levels in dB: independent frames, kGroup at a time, then one at a time.
  std::size_t f = 0;
  for (; f + kGroup <= n; f += kGroup) {
    V level, drive;
    std::memcpy(&level, &value[f], sizeof level);
    frame_lanes(&run.drive_db[f], drive);
    level += 1e-12f;
    fast::power_db(level);
    level += drive;
    std::memcpy(&value[f], &level, sizeof level);
  }
  for (; f < n; ++f) {
    value[f] += 1e-12f;
    fast::power_db(value[f]);
    value[f] += run.drive_db[f];
  }
  // Attack and release: rising levels use the attack coefficient. With four or eight lanes both
  // products are made and one is chosen, so the comparison stays off the chain from one frame's
  // level to the next. AVX-512 would merge the second product into the first under a mask, a
  // longer chain than choosing the coefficient first. A band below the lift fade takes its
  // measured level at once for as long as that level does not fall. Choosing between that level
  // and the smoothed one lengthens the chain by 2 % of the engine's time; behind a branch taken
  // only while some band is silent or rising, a note that sounds in every band does not pay it.
  F4 level = level_db_;
  I4 rising = rising_;
  for (f = 0; f < n; ++f) {
    const F4 target = value[f];
    const F4 step = target - level;
    F4 smoothed;
    if constexpr (kGroup == 4) {
      smoothed = level + step * (level < target ? attack_ : release_);
    } else {
      smoothed = level + (level < target ? step * attack_ : step * release_);
    }
    rising |= level < GainLaw::kFadeBottom;
    if (any_lane(rising)) [[unlikely]] {
      rising &= level <= target;
      smoothed = rising ? target : smoothed;
    }
    level = smoothed;
    value[f] = level;
  }
  level_db_ = level;
  rising_ = rising;
  // Gain law and factor, kGroup frames at a time; the last frame's gain is the telemetry's.
  std::array<F4, BandRun::kMaxFrames> factor;
  for (f = 0; f + kGroup <= n; f += kGroup) {
    V gain;
    std::memcpy(&gain, &value[f], sizeof gain);
    GainLaw::gain_db(gain, run.upward, run.downward);
    V g = gain;
    fast::db_gain(g);
    V gains, depth;
    std::memcpy(&gains, &run.gains[f], sizeof gains);
    frame_lanes(&run.depth[f], depth);
    const V out = 1.0f + depth * (g * gains - 1.0f);
    std::memcpy(&factor[f], &out, sizeof out);
    std::memcpy(&value[f], &gain, sizeof gain);
  }
  for (; f < n; ++f) {
    F4 gain = value[f];
    GainLaw::gain_db(gain, run.upward, run.downward);
    F4 g = gain;
    fast::db_gain(g);
    factor[f] = 1.0f + run.depth[f] * (g * run.gains[f] - 1.0f);
    value[f] = gain;
  }
  if (n > 0) gain_db_ = value[n - 1];
  // The wet sums, band 1 first as one band at a time would add them; mono has no right bands.
  if constexpr (kGroup == 1) {
    // Four frames at a time, turned so that each lane holds a frame: three vertical additions
    // in place of three horizontal ones per frame and channel.
    for (f = 0; f + 4 <= n; f += 4) {
      const F4 left =
          four_sums(run.bands[f].left * factor[f], run.bands[f + 1].left * factor[f + 1],
                    run.bands[f + 2].left * factor[f + 2], run.bands[f + 3].left * factor[f + 3]);
      F4 right{};
      if (stereo) {
        right = four_sums(run.bands[f].right * factor[f], run.bands[f + 1].right * factor[f + 1],
                          run.bands[f + 2].right * factor[f + 2],
                          run.bands[f + 3].right * factor[f + 3]);
      }
      const F4 first = __builtin_shufflevector(left, right, 0, 4, 1, 5);
      const F4 second = __builtin_shufflevector(left, right, 2, 6, 3, 7);
      std::memcpy(&run.wet[f], &first, sizeof first);
      std::memcpy(&run.wet[f + 2], &second, sizeof second);
    }
  } else {
    f = 0;
  }
  if (!stereo) {
    for (; f < n; ++f) {
      const F4 w = run.bands[f].left * factor[f];
      run.wet[f] = {((w[0] + w[1]) + w[2]) + w[3], 0.0f};
    }
    return;
  }
  for (; f < n; ++f) {
    if constexpr (kGroup == 1) {
      const F4 wet_left = run.bands[f].left * factor[f];
      const F4 wet_right = run.bands[f].right * factor[f];
      run.wet[f] = {((wet_left[0] + wet_left[1]) + wet_left[2]) + wet_left[3],
                    ((wet_right[0] + wet_right[1]) + wet_right[2]) + wet_right[3]};
    } else {
      dsp::simd::F8 bands;
      std::memcpy(&bands, &run.bands[f], sizeof bands);
      const dsp::simd::F8 w =
          bands * __builtin_shufflevector(factor[f], factor[f], 0, 1, 2, 3, 0, 1, 2, 3);
      const dsp::simd::F8 sum = ((w + __builtin_shufflevector(w, w, 1, 1, 1, 1, 5, 5, 5, 5)) +
                                 __builtin_shufflevector(w, w, 2, 2, 2, 2, 6, 6, 6, 6)) +
                                __builtin_shufflevector(w, w, 3, 3, 3, 3, 7, 7, 7, 7);
      run.wet[f] = {sum[0], sum[4]};
    }
  }
}

}  // namespace tessork
