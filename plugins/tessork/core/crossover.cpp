#include "tessork/core/crossover.h"

namespace tessork {

Crossover::Lanes Crossover::lanes(const dsp::Svf& a, const dsp::Svf& b, const dsp::Svf& c,
                                  const dsp::Svf& d) {
  using simd::F4;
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

StereoBands Crossover::split(float left, float right) {
  using simd::F4;
  // [lo L, hi L, lo R, hi R]
  const F4 s = states_[1].tick(split1_, states_[0].tick(split1_, F4{left, left, right, right}));
  // [AP2 lo L, LP2 hi L, HP2 hi L, AP2 lo R] and [LP2 hi R, HP2 hi R, –, –]
  const F4 d3 = states_[2].tick(depth3_, F4{s[0], s[1], s[1], s[2]});
  const F4 d3r = states_[3].tick(depth3_right_, F4{s[3], s[3], 0.0f, 0.0f});
  // [band 1 L, LP2² hi L, top L, band 1 R] and [LP2² hi R, top R, –, –]
  const F4 d4 = states_[4].tick(depth4_, d3);
  const F4 d4r = states_[5].tick(depth4_right_, d3r);
  // [band 2 L, LP3 top L, HP3 top L, band 2 R] and [LP3 top R, HP3 top R, –, –]
  const F4 d5 = states_[6].tick(depth5_, F4{d4[1], d4[2], d4[2], d4r[0]});
  const F4 d5r = states_[7].tick(depth5_right_, F4{d4r[1], d4r[1], 0.0f, 0.0f});
  // [band 3 L, band 4 L, band 3 R, band 4 R]
  const F4 d6 = states_[8].tick(split3_, F4{d5[1], d5[2], d5r[0], d5r[1]});
  return {F4{d4[0], d5[0], d6[0], d6[1]}, F4{d4[3], d5[3], d6[2], d6[3]}};
}

void Crossover::reset() {
  states_ = {};
}

}  // namespace tessork
