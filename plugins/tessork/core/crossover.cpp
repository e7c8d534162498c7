#include "tessork/core/crossover.h"

namespace tessork {

Crossover::Lanes Crossover::lanes(const dsp::Svf& a, const dsp::Svf& b, const dsp::Svf& c,
                                  const dsp::Svf& d) {
  using dsp::simd::F4;
  Lanes l;
  l.a1 = F4{a.a1, b.a1, c.a1, d.a1};
  l.a2 = F4{a.a2, b.a2, c.a2, d.a2};
  l.a3 = F4{a.a3, b.a3, c.a3, d.a3};
  l.m0 = F4{a.m0, b.m0, c.m0, d.m0};
  l.m1 = F4{a.m1, b.m1, c.m1, d.m1};
  l.m2 = F4{a.m2, b.m2, c.m2, d.m2};
  return l;
}

void Crossover::set_coefficients(const CrossoverCoefficients& c) {
  split1_ = lanes(c.lp1, c.hp1, c.lp1, c.hp1);
  depth3_ = lanes(c.ap2, c.lp2, c.hp2, c.ap2);
  depth3_right_ = lanes(c.lp2, c.hp2, c.lp2, c.hp2);
  depth4_ = lanes(c.ap3, c.lp2, c.hp2, c.ap3);
  depth4_right_ = lanes(c.lp2, c.hp2, c.lp2, c.hp2);
  depth5_ = lanes(c.ap3, c.lp3, c.hp3, c.ap3);
  depth5_right_ = lanes(c.lp3, c.hp3, c.lp3, c.hp3);
  split3_ = lanes(c.lp3, c.hp3, c.lp3, c.hp3);
}

[[gnu::always_inline]] inline StereoBands Crossover::step(States& states, float left,
                                                          float right) const {
  using dsp::simd::F4;
  // [lo L, hi L, lo R, hi R]
  const F4 s = states[1].tick(split1_, states[0].tick(split1_, F4{left, left, right, right}));
  const F4 zero{};
  // [AP2 lo L, LP2 hi L, HP2 hi L, AP2 lo R] and [LP2 hi R, HP2 hi R, –, –]
  const F4 d3 = states[2].tick(depth3_, __builtin_shufflevector(s, s, 0, 1, 1, 2));
  const F4 d3r = states[3].tick(depth3_right_, __builtin_shufflevector(s, zero, 3, 3, 4, 4));
  // [band 1 L, LP2² hi L, top L, band 1 R] and [LP2² hi R, top R, –, –]
  const F4 d4 = states[4].tick(depth4_, d3);
  const F4 d4r = states[5].tick(depth4_right_, d3r);
  // [band 2 L, LP3 top L, HP3 top L, band 2 R] and [LP3 top R, HP3 top R, –, –]
  const F4 d5 = states[6].tick(depth5_, __builtin_shufflevector(d4, d4r, 1, 2, 2, 4));
  const F4 d5r = states[7].tick(depth5_right_, __builtin_shufflevector(d4r, zero, 1, 1, 4, 4));
  // [band 3 L, band 4 L, band 3 R, band 4 R]
  const F4 d6 = states[8].tick(split3_, __builtin_shufflevector(d5, d5r, 1, 2, 4, 5));
  const F4 low = __builtin_shufflevector(d4, d5, 0, 4, 3, 7);  // [band 1 L, band 2 L, 1 R, 2 R]
  return {__builtin_shufflevector(low, d6, 0, 1, 4, 5),
          __builtin_shufflevector(low, d6, 2, 3, 6, 7)};
}

StereoBands Crossover::split(float left, float right) {
  return step(states_, left, right);
}

void Crossover::split(const float* left, const float* right, std::size_t frames, StereoBands* out) {
  States states = states_;
  for (std::size_t f = 0; f < frames; ++f) out[f] = step(states, left[f], right[f]);
  states_ = states;
}

void Crossover::reset() {
  states_ = {};
}

}  // namespace tessork
