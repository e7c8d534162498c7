// Input audio as a careless or broken host may send it, for the whole-plug-in fuzzer: silence,
// full-scale noise, a saw, NaN, infinities, huge values, subnormals, or all of them mixed.
// Noise and the saw carry on across blocks, so the pitch detector gets something to follow.
// [the thread that owns the block]
#pragma once

#include <cstdint>

#include "framework/clap/tests/host/audio_block.h"

namespace tessork_fuzz {

enum class Audio : std::uint8_t {
  kSilence,
  kNoise,
  kSaw,
  kNaN,
  kPlusInfinity,
  kMinusInfinity,
  kHuge,
  kSubnormal,
  kMixed,
  kLast = kMixed
};

class HostileAudio {
 public:
  // Writes `frames` samples of `kind` to every input channel; the saw steps `cycles_per_sample`.
  void fill(clap_test::AudioBlock& block, std::uint32_t frames, Audio kind,
            double cycles_per_sample);

 private:
  float sample(Audio kind, double cycles_per_sample);
  std::uint32_t next();

  std::uint32_t state_ = 0x9E3779B9u;
  double phase_ = 0.0;
};

}  // namespace tessork_fuzz
