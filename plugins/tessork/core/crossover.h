// Four-band Linkwitz–Riley crossover for both channels, 15 filter stages per channel:
//
//   lo = LP1² x            hi = HP1² x
//   band 1 = AP3 AP2 lo    band 2 = AP3 LP2² hi
//   top = HP2² hi          band 3 = LP3² top      band 4 = HP3² top
//
// LPn/HPn are Butterworth sections at edge n (two in series make LR4), APn the second-order
// all-pass at the same edge. The all-passes give the lower bands the phase of the splits that
// follow them, so the four bands sum to an all-pass of x: a flat magnitude when nothing is
// changed. State survives coefficient changes, so a moving edge does not click.
//
// The 30 stages of a stereo frame run as 9 four-lane steps: stages at the same depth of the tree
// are independent, so they share a vector, (depth: lanes) 1: LP1 HP1 of L and R; 2: the same;
// 3–5: three stages per channel in 1½ vectors; 6: LP3 HP3 of L and R. Each lane runs exactly the
// scalar stage's operations, so the result is bit-identical to one stage at a time. The engine
// runs it in stereo on the default instruction set; mono takes skew_crossover.h. [audio thread]
#pragma once

#include <array>

#include "common/dsp/simd.h"
#include "common/dsp/svf.h"
#include "tessork/core/pitch_follow.h"

namespace tessork {

// Band b of each channel in lane b.
struct StereoBands {
  dsp::simd::F4 left, right;
};

class Crossover {
 public:
  void set_coefficients(const CrossoverCoefficients& c);
  StereoBands split(float left, float right);
  // The bands of `frames` frames, with the filter states held in registers for the whole run.
  void split(const float* left, const float* right, std::size_t frames, StereoBands* out);
  void reset();

 private:
  struct Lanes {
    dsp::simd::F4 a1, a2, a3, m0, m1, m2;
  };
  struct State {
    dsp::simd::F4 ic1{}, ic2{};
    dsp::simd::F4 tick(const Lanes& f, dsp::simd::F4 x) {
      const dsp::simd::F4 t = x - ic2;
      const dsp::simd::F4 band = f.a1 * ic1 + f.a2 * t;
      const dsp::simd::F4 low = ic2 + f.a2 * ic1 + f.a3 * t;
      ic1 = 2.0f * band - ic1;
      ic2 = 2.0f * low - ic2;
      return f.m0 * x + f.m1 * band + f.m2 * low;
    }
  };
  using States = std::array<State, 9>;
  static Lanes lanes(const dsp::Svf& a, const dsp::Svf& b, const dsp::Svf& c, const dsp::Svf& d);
  StereoBands step(States& states, float left, float right) const;

  // Coefficients by depth: 1 and 2 share, 3–5 in a full and a half-used vector, 6.
  Lanes split1_{}, depth3_{}, depth3_right_{}, depth4_{}, depth4_right_{}, depth5_{},
      depth5_right_{}, split3_{};
  States states_{};
};

}  // namespace tessork
