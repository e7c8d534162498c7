/*
 * Binds the crossover and band dynamics to the kernels of one instruction set at construction, so
 * a run costs an indirect call and no further choice.
 */
#include "tessork/core/band_path.h"

namespace tessork {

// Both pointers follow the same `isa`; a value other than Avx512 or Avx2 takes the default
// kernels.
BandPath::BandPath(dsp::Isa isa, float sample_rate, std::uint32_t window_capacity)
    : isa_(isa),
      process_(isa == dsp::Isa::Avx512 ? process_avx512
               : isa == dsp::Isa::Avx2 ? process_avx2
                                       : process_default),
      split_(isa == dsp::Isa::Avx512 ? split_avx512
             : isa == dsp::Isa::Avx2 ? split_avx2
                                     : split_default),
      dynamics_(sample_rate, window_capacity) {}

void BandPath::set_coefficients(const CrossoverCoefficients& c) {
  crossover_.set_coefficients(c);
}

void BandPath::reset() {
  crossover_.reset();
  dynamics_.reset();
}

void BandPath::process_default(BandPath& path, BandRun& run, bool stereo) {
  // The split must come first, since `step_run` reads the bands it writes; a null right channel
  // marks mono.
  split_default(path, run.left.data(), stereo ? run.right.data() : nullptr, run.frames,
                run.bands.data());
  path.dynamics_.step_run(run, stereo);
}

void BandPath::split_default(BandPath& path, const float* left, const float* right,
                             std::size_t frames, StereoBands* out) {
  path.crossover_.split<dsp::simd::F4>(left, right, frames, out);
}

}  // namespace tessork
