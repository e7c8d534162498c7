// The crossover of crossover.h for processors with 8-lane vectors (AVX2, AVX-512): the stereo
// frame's 30 stages run as 6 steps of 8 lanes, one per depth of the tree, the left channel in
// lanes 0–3 and the right in lanes 4–7, so every move between depths stays within a 4-lane half.
// Per half, (depth: lanes) 1, 2: LP1 HP1; 3: AP2 lo, LP2 hi, HP2 hi; 4: band 1, LP2² hi, top;
// 5: band 2, LP3 top, HP3 top; 6: LP3² top, HP3² top. Lanes left free repeat a used stage, so
// they stay finite.
//
// Each lane runs exactly the scalar stage's operations, so the bands are bit-identical to one
// stage at a time. Only functions compiled for AVX2 or AVX-512 may call split. [audio thread]
#pragma once

#include <algorithm>
#include <array>
#include <cstring>

#include "common/dsp/simd.h"
#include "tessork/core/crossover.h"

namespace tessork {

class WideCrossover {
 public:
  static constexpr std::size_t kMaxFrames = 64;

  void set_coefficients(const CrossoverCoefficients& c) {
    lanes(0, c.lp1, c.hp1, c.lp1, c.hp1);
    lanes(1, c.lp1, c.hp1, c.lp1, c.hp1);
    lanes(2, c.ap2, c.lp2, c.hp2, c.lp2);
    lanes(3, c.ap3, c.lp2, c.hp2, c.lp2);
    lanes(4, c.ap3, c.lp3, c.hp3, c.lp3);
    lanes(5, c.lp3, c.hp3, c.lp3, c.hp3);
  }
  void reset() { states_ = {}; }

  // The bands of `frames` frames, in chunks of at most kMaxFrames.
  [[gnu::always_inline]] void split(const float* left, const float* right, std::size_t frames,
                                    StereoBands* out) {
    for (std::size_t first = 0; first < frames; first += kMaxFrames) {
      split_chunk(left + first, right + first, std::min(kMaxFrames, frames - first), out + first);
    }
  }

 private:
  // The bands of `frames` frames (at most kMaxFrames), skewed in time: step s runs depth
  // d on frame s − d + 1, so the six depths of one step are independent of each other and the
  // processor overlaps them, where one frame at a time waits for each depth in turn. Each stage
  // still sees its frames in order, so the bands are the same bits. The run fills the pipeline
  // first and drains it at the end: no frame waits for the next run.
  [[gnu::always_inline]] void split_chunk(const float* left, const float* right, std::size_t frames,
                                          StereoBands* out) {
    using dsp::simd::F8;
    std::array<std::array<F8, 2>, 6> state = states_;
    // Outputs of the previous step by depth, the inputs of the next depth.
    F8 d1{}, d2{}, d3{}, d4{}, d5{};
    // Each frame's outputs of depths 4, 5 and 6, gathered into bands at the end.
    std::array<F8, kMaxFrames> at4, at5, at6;
    const std::size_t n = frames;
    for (std::size_t step = 0; step < n + 5; ++step) {
      // Depth d is busy from step d − 1 to step n + d − 2; deepest first, so that each depth
      // reads its parent's output from the step before.
      if (step >= 5 && step < n + 5) {
        F8 in = __builtin_shufflevector(d5, d5, 1, 2, 1, 2, 5, 6, 5, 6);
        tick(steps_[5], state[5], in, in);
        at6[step - 5] = in;
      }
      if (step >= 4 && step < n + 4) {
        const F8 in = __builtin_shufflevector(d4, d4, 1, 2, 2, 2, 5, 6, 6, 6);
        tick(steps_[4], state[4], in, d5);
        at5[step - 4] = d5;
      }
      if (step >= 3 && step < n + 3) {
        tick(steps_[3], state[3], d3, d4);
        at4[step - 3] = d4;
      }
      if (step >= 2 && step < n + 2) {
        const F8 in = __builtin_shufflevector(d2, d2, 0, 1, 1, 1, 4, 5, 5, 5);
        tick(steps_[2], state[2], in, d3);
      }
      if (step >= 1 && step < n + 1) tick(steps_[1], state[1], d1, d2);
      if (step < n) {
        const float l = left[step], r = right[step];
        tick(steps_[0], state[0], F8{l, l, l, l, r, r, r, r}, d1);
      }
    }
    for (std::size_t f = 0; f < n; ++f) {
      const F8 low = __builtin_shufflevector(at4[f], at5[f], 0, 8, 0, 8, 4, 12, 4, 12);
      const F8 bands = __builtin_shufflevector(low, at6[f], 0, 1, 8, 9, 4, 5, 12, 13);
      std::memcpy(&out[f], &bands, sizeof bands);
    }
    states_ = state;
  }

  struct Step {
    dsp::simd::F8 a1, a2, a3, m0, m1, m2;
  };

  void lanes(int step, const dsp::Svf& a, const dsp::Svf& b, const dsp::Svf& c, const dsp::Svf& d) {
    Step& s = steps_[static_cast<std::size_t>(step)];
    const std::array<const dsp::Svf*, 4> half = {&a, &b, &c, &d};
    for (int i = 0; i < 8; ++i) {
      const dsp::Svf& f = *half[static_cast<std::size_t>(i & 3)];
      s.a1[i] = f.a1;
      s.a2[i] = f.a2;
      s.a3[i] = f.a3;
      s.m0[i] = f.m0;
      s.m1[i] = f.m1;
      s.m2[i] = f.m2;
    }
  }

  // The scalar stage's operations (dsp::SvfState::tick) on 8 lanes; `in` and `out` may alias.
  [[gnu::always_inline]] static void tick(const Step& s, std::array<dsp::simd::F8, 2>& state,
                                          const dsp::simd::F8& in, dsp::simd::F8& out) {
    const dsp::simd::F8 x = in;
    const dsp::simd::F8 t = x - state[1];
    const dsp::simd::F8 band = s.a1 * state[0] + s.a2 * t;
    const dsp::simd::F8 low = state[1] + s.a2 * state[0] + s.a3 * t;
    state[0] = 2.0f * band - state[0];
    state[1] = 2.0f * low - state[1];
    out = s.m0 * x + s.m1 * band + s.m2 * low;
  }

  std::array<Step, 6> steps_{};
  std::array<std::array<dsp::simd::F8, 2>, 6> states_{};
};

}  // namespace tessork
