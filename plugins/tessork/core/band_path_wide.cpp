// The AVX2 and AVX-512 kernels of BandPath. Inline helpers compiled in this file keep the default
// instruction set (only the functions below carry a target), so the copies the linker keeps run
// on any x86-64.
#include "tessork/core/band_dynamics_run.h"
#include "tessork/core/band_path.h"

namespace tessork {

DSP_TARGET_AVX2 void BandPath::process_avx2(BandPath& path, BandRun& run, bool stereo) {
  path.crossover_.split<dsp::simd::F8>(run.left.data(), stereo ? run.right.data() : nullptr,
                                       run.frames, run.bands.data());
  path.dynamics_.step_run_as<dsp::simd::F8>(run, stereo);
}

DSP_TARGET_AVX512 void BandPath::process_avx512(BandPath& path, BandRun& run, bool stereo) {
  path.crossover_.split<dsp::simd::F16>(run.left.data(), stereo ? run.right.data() : nullptr,
                                        run.frames, run.bands.data());
  path.dynamics_.step_run_as<dsp::simd::F16>(run, stereo);
}

DSP_TARGET_AVX2 void BandPath::split_avx2(BandPath& path, const float* left, const float* right,
                                          std::size_t frames, StereoBands* out) {
  path.crossover_.split<dsp::simd::F8>(left, right, frames, out);
}

DSP_TARGET_AVX512 void BandPath::split_avx512(BandPath& path, const float* left, const float* right,
                                              std::size_t frames, StereoBands* out) {
  path.crossover_.split<dsp::simd::F16>(left, right, frames, out);
}

}  // namespace tessork
