#include "framework/clap/tests/host/audio_block.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace clap_test {
namespace {

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

AudioBlock::AudioBlock(std::uint32_t channels, std::uint32_t capacity, bool in_place)
    : channels_(channels),
      capacity_(capacity),
      in_place_(in_place),
      inputs_(channels, std::vector<float>(capacity + kGuard, 0.0f)),
      outputs_(in_place ? 0 : channels, std::vector<float>(capacity + kGuard, 0.0f)) {
  for (std::uint32_t c = 0; c < channels; ++c) {
    in_pointers_.push_back(inputs_[c].data());
    out_pointers_.push_back(outputs()[c].data());
  }
  in_buffer_ = {in_pointers_.data(), nullptr, channels, 0, 0};
  out_buffer_ = {out_pointers_.data(), nullptr, channels, 0, 0};
}

void AudioBlock::prepare() {
  if (!in_place_) {
    for (auto& channel : outputs_)
      std::fill(channel.begin(), channel.end(), std::bit_cast<float>(kUnwrittenBits));
  }
  inputs_before_ = inputs_;
  outputs_before_ = outputs();
  in_pointers_before_ = in_pointers_;
  out_pointers_before_ = out_pointers_;
  in_buffer_before_ = in_buffer_;
  out_buffer_before_ = out_buffer_;
}

std::vector<std::string> AudioBlock::check(std::uint32_t frames) const {
  std::vector<std::string> errors;
  const auto fail = [&errors](std::string message, std::uint32_t channel, std::uint32_t index) {
    errors.push_back(message + " (channel " + std::to_string(channel) + ", sample " +
                     std::to_string(index) + ")");
  };
  const auto& outs = outputs();
  for (std::uint32_t c = 0; c < channels_; ++c) {
    for (std::uint32_t i = 0; i < frames; ++i) {
      const float x = outs[c][i];
      if (std::bit_cast<std::uint32_t>(x) == kUnwrittenBits) {
        fail("output left unwritten", c, i);
        break;
      }
      if (!std::isfinite(x) || (x != 0.0f && std::fabs(x) < FLT_MIN)) {
        fail("non-finite or subnormal output", c, i);
        break;
      }
    }
    for (std::uint32_t i = frames; i < capacity_ + kGuard; ++i) {
      if (!same_bits(outs[c][i], outputs_before_[c][i])) {
        fail("write past the block", c, i);
        break;
      }
    }
    if (!in_place_) {
      for (std::uint32_t i = 0; i < capacity_ + kGuard; ++i) {
        if (!same_bits(inputs_[c][i], inputs_before_[c][i])) {
          fail("input buffer modified", c, i);
          break;
        }
      }
    }
  }
  if (in_buffer_.data32 != in_buffer_before_.data32 ||
      in_buffer_.data64 != in_buffer_before_.data64 ||
      in_buffer_.channel_count != in_buffer_before_.channel_count ||
      in_buffer_.latency != in_buffer_before_.latency ||
      in_buffer_.constant_mask != in_buffer_before_.constant_mask ||
      in_pointers_ != in_pointers_before_) {
    errors.push_back("input buffer struct modified");
  }
  if (out_buffer_.data32 != out_buffer_before_.data32 ||
      out_buffer_.data64 != out_buffer_before_.data64 ||
      out_buffer_.channel_count != out_buffer_before_.channel_count ||
      out_pointers_ != out_pointers_before_) {
    errors.push_back("output buffer struct modified");
  }
  for (std::uint32_t c = 0; c < channels_ && c < 64; ++c) {
    if ((out_buffer_.constant_mask & (std::uint64_t{1} << c)) == 0 || frames == 0) continue;
    float low = std::fabs(outs[c][0]);
    float high = low;
    for (std::uint32_t i = 1; i < frames; ++i) {
      low = std::min(low, std::fabs(outs[c][i]));
      high = std::max(high, std::fabs(outs[c][i]));
    }
    if ((high - low) / 2.0f >= 0.001f) errors.push_back("output flagged constant but is not");
  }
  return errors;
}

}  // namespace clap_test
