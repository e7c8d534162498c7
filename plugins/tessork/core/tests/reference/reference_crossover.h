// The plain crossover, one stage at a time for one channel: the reference that the four-lane
// production version must match bit for bit. The tree, 15 stages:
//
//   lo = LP1² x            hi = HP1² x
//   band 1 = AP3 AP2 lo    band 2 = AP3 LP2² hi
//   top = HP2² hi          band 3 = LP3² top      band 4 = HP3² top
//
// LPn/HPn are Butterworth sections at edge n (two in series make LR4), APn the second-order
// all-pass at the same edge. The all-passes give the lower bands the phase of the splits that
// follow them, so the four bands sum to an all-pass of x: a flat magnitude when nothing is
// changed.
#pragma once

#include <array>

#include "common/dsp/svf.h"
#include "tessork/core/pitch_follow.h"

namespace tessork::reference {

class CrossoverChannel {
 public:
  std::array<float, 4> split(const CrossoverCoefficients& c, float x) {
    const float lo = stage(0, c.lp1, stage(1, c.lp1, x));
    const float hi = stage(2, c.hp1, stage(3, c.hp1, x));
    const float band1 = stage(4, c.ap3, stage(5, c.ap2, lo));
    const float band2 = stage(6, c.ap3, stage(7, c.lp2, stage(8, c.lp2, hi)));
    const float top = stage(9, c.hp2, stage(10, c.hp2, hi));
    const float band3 = stage(11, c.lp3, stage(12, c.lp3, top));
    const float band4 = stage(13, c.hp3, stage(14, c.hp3, top));
    return {band1, band2, band3, band4};
  }

  void reset() {
    for (auto& s : stages_) s.reset();
  }

 private:
  float stage(std::size_t i, const dsp::Svf& f, float x) { return stages_[i].tick(f, x); }

  std::array<dsp::SvfState, 15> stages_{};
};

}  // namespace tessork::reference
