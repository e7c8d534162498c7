// The audio buffers of one host port pair (clap_hosting::AudioBuffers), with the checks hosts apply
// around every process call: outputs are pre-filled with a NaN that carries a payload, so any
// sample left unwritten shows; samples past the block and beyond the buffer (a guard zone) must
// keep their bits; out-of-place inputs must keep theirs; the buffer structs and channel pointer
// arrays must not change, except an output's constant mask, which must be honest.
// [the thread that owns the block]
#pragma once

#include <clap/audio-buffer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/clap_host/audio_buffers.h"

namespace clap_test {

class AudioBlock {
 public:
  AudioBlock(std::uint32_t channels, std::uint32_t capacity, bool in_place);
  AudioBlock(const AudioBlock&) = delete;
  AudioBlock& operator=(const AudioBlock&) = delete;

  std::uint32_t channels() const { return buffers_.channels(); }
  std::uint32_t capacity() const { return capacity_; }
  bool in_place() const { return buffers_.in_place(); }

  float* input(std::uint32_t channel) { return buffers_.input(channel); }
  const float* output(std::uint32_t channel) const { return buffers_.output(channel); }

  // Called around a process call.
  void prepare();
  std::vector<std::string> check(std::uint32_t frames) const;
  const clap_audio_buffer_t* input_buffer() const { return buffers_.input_buffer(); }
  clap_audio_buffer_t* output_buffer() { return buffers_.output_buffer(); }

  static constexpr std::uint32_t kUnwrittenBits = 0x7FC0'DEADu;

 private:
  static constexpr std::uint32_t kGuard = 64;

  std::uint32_t capacity_;
  clap_hosting::AudioBuffers buffers_;  // capacity + kGuard frames

  // Snapshots taken by prepare().
  std::vector<std::vector<float>> inputs_before_;
  std::vector<std::vector<float>> outputs_before_;
  std::vector<float*> in_pointers_before_;
  std::vector<float*> out_pointers_before_;
  clap_audio_buffer_t in_buffer_before_{};
  clap_audio_buffer_t out_buffer_before_{};
};

}  // namespace clap_test
