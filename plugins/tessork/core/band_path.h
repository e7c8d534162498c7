// The band half of the engine on runs of frames: the crossover splits the dry frames into four
// bands and the band dynamics weigh them into the wet sum. Its hot loops are compiled once per
// instruction set (dsp/isa.h) and the path keeps the one it was built for: the skewed crossover
// (skew_crossover.h) runs in 4, 8 or 16 lanes, and the band dynamics take 1, 2 or 4 frames per
// vector, on the default x86-64 set, AVX2 and AVX-512. No multiply-add is fused (tessork_dsp builds
// with -ffp-contract=off), so every variant gives the same bits: fusing saved about 3 ns of 50 a
// frame but moved the level of a band at −95 dB by 1.3e-3 dB, past the reference tolerance.
// [built on the main thread, then audio only]
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/dsp/isa.h"
#include "tessork/core/band_dynamics.h"
#include "tessork/core/skew_crossover.h"

namespace tessork {

class BandPath {
 public:
  // `isa` must be supported by the processor.
  BandPath(dsp::Isa isa, float sample_rate, std::uint32_t window_capacity);

  dsp::Isa isa() const { return isa_; }
  void set_coefficients(const CrossoverCoefficients& c);
  BandDynamics& dynamics() { return dynamics_; }
  const BandDynamics& dynamics() const { return dynamics_; }

  // Splits run.left, and run.right in stereo, and fills run.wet (zeros on the right for mono). A
  // path runs either mono or stereo: a mono run carries the left channel's state only.
  void process(BandRun& run, bool stereo) { process_(*this, run, stereo); }
  // Only the crossover, for `frames` frames: the bands of each; `right` null for mono, which
  // writes the left bands only.
  void split(const float* left, const float* right, std::size_t frames, StereoBands* out) {
    split_(*this, left, right, frames, out);
  }
  // Clears the filter states and the band dynamics.
  void reset();

 private:
  using Process = void (*)(BandPath&, BandRun&, bool);
  using Split = void (*)(BandPath&, const float*, const float*, std::size_t, StereoBands*);

  static void process_default(BandPath& path, BandRun& run, bool stereo);
  DSP_TARGET_AVX2 static void process_avx2(BandPath& path, BandRun& run, bool stereo);
  DSP_TARGET_AVX512 static void process_avx512(BandPath& path, BandRun& run, bool stereo);
  static void split_default(BandPath& path, const float* left, const float* right,
                            std::size_t frames, StereoBands* out);
  DSP_TARGET_AVX2 static void split_avx2(BandPath& path, const float* left, const float* right,
                                         std::size_t frames, StereoBands* out);
  DSP_TARGET_AVX512 static void split_avx512(BandPath& path, const float* left, const float* right,
                                             std::size_t frames, StereoBands* out);

  dsp::Isa isa_;
  Process process_;
  Split split_;
  SkewCrossover crossover_;
  BandDynamics dynamics_;
};

}  // namespace tessork
