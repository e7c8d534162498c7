/*
 * Fills a block's input channels sample by sample with one kind of audio. sample() draws its
 * random choices from next(), and state_ and phase_ carry over from call to call, so what comes
 * out depends on the calls before it.
 */
#include "tests/support/hostile_audio.h"

#include <cfloat>
#include <limits>

namespace tessork_fuzz {

void HostileAudio::fill(clap_test::AudioBlock& block, std::uint32_t frames, Audio kind,
                        double cycles_per_sample) {
  for (std::uint32_t c = 0; c < block.channels(); ++c) {
    float* x = block.input(c);
    for (std::uint32_t i = 0; i < frames; ++i) x[i] = sample(kind, cycles_per_sample);
  }
}

float HostileAudio::sample(Audio kind, double cycles_per_sample) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  switch (kind) {
    case Audio::kSilence:
      return 0.0f;
    case Audio::kNoise:
      return static_cast<float>(next()) / 2147483648.0f - 1.0f;
    case Audio::kSaw:
      phase_ += cycles_per_sample;
      // Keeps only the fraction: 0.9 + 0.25 leaves 0.15, which gives -0.7.
      phase_ -= static_cast<double>(static_cast<long>(phase_));
      return static_cast<float>(2.0 * phase_ - 1.0);
    case Audio::kNaN:
      return std::numeric_limits<float>::quiet_NaN();
    case Audio::kPlusInfinity:
      return kInf;
    case Audio::kMinusInfinity:
      return -kInf;
    case Audio::kHuge:
      return next() % 2 == 0 ? 1e30f : -1e30f;
    case Audio::kSubnormal:
      // FLT_MIN is the smallest normal float, so dividing it by 2 to 65 lands below the normal
      // range.
      return (next() % 2 == 0 ? FLT_MIN : -FLT_MIN) / static_cast<float>(2 + next() % 64);
    case Audio::kMixed:
      break;
  }
  // Skips kMixed itself, which would recurse.
  return sample(static_cast<Audio>(next() % static_cast<std::uint32_t>(Audio::kMixed)),
                cycles_per_sample);
}

// xorshift32: cheap, and the same input always gives the same audio.
std::uint32_t HostileAudio::next() {
  // A zero state would stay zero; from a nonzero seed it is never reached.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

}  // namespace tessork_fuzz
