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
// skew_crossover.h runs it on every instruction set. [audio thread]
#pragma once

#include "common/dsp/simd.h"

namespace tessork {

// Band b of each channel in lane b.
struct StereoBands {
  dsp::simd::F4 left, right;
};

}  // namespace tessork
