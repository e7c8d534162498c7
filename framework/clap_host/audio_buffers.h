// The audio buffers a host hands process for one input and one output port of the same channel
// count: a zeroed float array per channel, the channel pointer arrays, and each side's
// clap_audio_buffer_t (no latency, no constant channels). In place, input and output share their
// arrays, as a host does for ports paired in place. [the thread that owns them]
#pragma once

#include <clap/audio-buffer.h>

#include <cstdint>
#include <span>
#include <vector>

namespace clap_hosting {

class AudioBuffers {
 public:
  AudioBuffers(std::uint32_t channels, std::uint32_t frames, bool in_place = false);
  AudioBuffers(const AudioBuffers&) = delete;
  AudioBuffers& operator=(const AudioBuffers&) = delete;

  std::uint32_t channels() const { return channels_; }
  std::uint32_t frames() const { return frames_; }
  bool in_place() const { return in_place_; }

  float* input(std::uint32_t channel) { return inputs_[channel].data(); }
  const float* input(std::uint32_t channel) const { return inputs_[channel].data(); }
  float* output(std::uint32_t channel) { return outputs()[channel].data(); }
  const float* output(std::uint32_t channel) const { return outputs()[channel].data(); }

  const clap_audio_buffer_t* input_buffer() const { return &in_buffer_; }
  clap_audio_buffer_t* output_buffer() { return &out_buffer_; }
  const clap_audio_buffer_t* output_buffer() const { return &out_buffer_; }
  // The channel pointer arrays behind the buffers, as the host laid them out.
  std::span<float* const> input_pointers() const { return in_pointers_; }
  std::span<float* const> output_pointers() const { return out_pointers_; }

 private:
  std::vector<std::vector<float>>& outputs() { return in_place_ ? inputs_ : outputs_; }
  const std::vector<std::vector<float>>& outputs() const { return in_place_ ? inputs_ : outputs_; }

  std::uint32_t channels_;
  std::uint32_t frames_;
  bool in_place_;
  std::vector<std::vector<float>> inputs_;
  std::vector<std::vector<float>> outputs_;  // empty in place
  std::vector<float*> in_pointers_;
  std::vector<float*> out_pointers_;
  clap_audio_buffer_t in_buffer_{};
  clap_audio_buffer_t out_buffer_{};
};

}  // namespace clap_hosting
