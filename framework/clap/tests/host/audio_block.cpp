/*
 * Gives each process call a known starting picture and compares against it afterwards. prepare()
 * must run after the test has written its inputs and before the plug-in is called: it fills
 * separate outputs with a marker, then copies samples, pointers and buffer structs. check() holds
 * the block, the samples behind it and the structs against those copies, so without a fresh
 * prepare() it would judge stale data. Each scan of a channel stops at its first fault, which
 * keeps the error list short.
 */
#include "framework/clap/tests/host/audio_block.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <span>

namespace clap_test {
namespace {

// NaN never equals itself, so == would report an untouched marker sample as changed; it would also
// miss 0.0 turning into -0.0.
bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool same_pointers(std::span<float* const> now, const std::vector<float*>& before) {
  return std::equal(now.begin(), now.end(), before.begin(), before.end());
}

}  // namespace

// A capacity of 512 allocates 576 frames per channel, the last 64 being the guard.
AudioBlock::AudioBlock(std::uint32_t channels, std::uint32_t capacity, bool in_place)
    : capacity_(capacity), buffers_(channels, capacity + kGuard, in_place) {}

void AudioBlock::prepare() {
  const std::uint32_t size = buffers_.frames();
  inputs_before_.resize(channels());
  outputs_before_.resize(channels());
  for (std::uint32_t c = 0; c < channels(); ++c) {
    // In place the output is the input's own memory, so filling it would destroy the signal to be
    // processed.
    if (!in_place()) {
      std::fill_n(buffers_.output(c), size, std::bit_cast<float>(kUnwrittenBits));
    }
    inputs_before_[c].assign(buffers_.input(c), buffers_.input(c) + size);
    outputs_before_[c].assign(buffers_.output(c), buffers_.output(c) + size);
  }
  const auto in = buffers_.input_pointers();
  const auto out = buffers_.output_pointers();
  in_pointers_before_.assign(in.begin(), in.end());
  out_pointers_before_.assign(out.begin(), out.end());
  in_buffer_before_ = *buffers_.input_buffer();
  out_buffer_before_ = *buffers_.output_buffer();
}

std::vector<std::string> AudioBlock::check(std::uint32_t frames) const {
  std::vector<std::string> errors;
  const auto fail = [&errors](std::string message, std::uint32_t channel, std::uint32_t index) {
    errors.push_back(message + " (channel " + std::to_string(channel) + ", sample " +
                     std::to_string(index) + ")");
  };
  const std::uint32_t size = buffers_.frames();
  for (std::uint32_t c = 0; c < channels(); ++c) {
    const float* out = buffers_.output(c);
    for (std::uint32_t i = 0; i < frames; ++i) {
      const float x = out[i];
      // Tested first, since the marker is itself a NaN and would otherwise be reported as
      // non-finite output.
      if (std::bit_cast<std::uint32_t>(x) == kUnwrittenBits) {
        fail("output left unwritten", c, i);
        break;
      }
      if (!std::isfinite(x) || (x != 0.0f && std::fabs(x) < FLT_MIN)) {
        fail("non-finite or subnormal output", c, i);
        break;
      }
    }
    // With 128 frames and a capacity of 512, samples 128 to 575 must still hold their prepared
    // bits.
    for (std::uint32_t i = frames; i < size; ++i) {
      if (!same_bits(out[i], outputs_before_[c][i])) {
        fail("write past the block", c, i);
        break;
      }
    }
    if (!in_place()) {
      const float* in = buffers_.input(c);
      for (std::uint32_t i = 0; i < size; ++i) {
        if (!same_bits(in[i], inputs_before_[c][i])) {
          fail("input buffer modified", c, i);
          break;
        }
      }
    }
  }
  const clap_audio_buffer_t& in_buffer = *buffers_.input_buffer();
  const clap_audio_buffer_t& out_buffer = *buffers_.output_buffer();
  if (in_buffer.data32 != in_buffer_before_.data32 ||
      in_buffer.data64 != in_buffer_before_.data64 ||
      in_buffer.channel_count != in_buffer_before_.channel_count ||
      in_buffer.latency != in_buffer_before_.latency ||
      in_buffer.constant_mask != in_buffer_before_.constant_mask ||
      !same_pointers(buffers_.input_pointers(), in_pointers_before_)) {
    errors.push_back("input buffer struct modified");
  }
  if (out_buffer.data32 != out_buffer_before_.data32 ||
      out_buffer.data64 != out_buffer_before_.data64 ||
      out_buffer.channel_count != out_buffer_before_.channel_count ||
      !same_pointers(buffers_.output_pointers(), out_pointers_before_)) {
    errors.push_back("output buffer struct modified");
  }
  // The mask has 64 bits and a shift by 64 or more is undefined, so later channels are left out;
  // with no frames there is nothing to judge.
  for (std::uint32_t c = 0; c < channels() && c < 64; ++c) {
    if ((out_buffer.constant_mask & (std::uint64_t{1} << c)) == 0 || frames == 0) continue;
    const float* out = buffers_.output(c);
    float low = std::fabs(out[0]);
    float high = low;
    for (std::uint32_t i = 1; i < frames; ++i) {
      low = std::min(low, std::fabs(out[i]));
      high = std::max(high, std::fabs(out[i]));
    }
    // Half the spread of the magnitudes must stay below 0.001: 0.500 and 0.501 give 0.0005 and
    // pass, 0.500 and 0.504 give 0.002 and fail.
    if ((high - low) / 2.0f >= 0.001f) errors.push_back("output flagged constant but is not");
  }
  return errors;
}

}  // namespace clap_test
