/*
 * Allocates the channels and wires both CLAP buffers to them.
 */
#include "framework/clap_host/audio_buffers.h"

namespace clap_hosting {

AudioBuffers::AudioBuffers(std::uint32_t channels, std::uint32_t frames, bool in_place)
    : channels_(channels),
      frames_(frames),
      in_place_(in_place),
      inputs_(channels, std::vector<float>(frames, 0.0f)),
      outputs_(in_place ? 0 : channels, std::vector<float>(frames, 0.0f)) {
  // Pointers are taken once the storage has its final size. In place, output(c) resolves to the
  // input array, so both sides match.
  for (std::uint32_t c = 0; c < channels; ++c) {
    in_pointers_.push_back(input(c));
    out_pointers_.push_back(output(c));
  }
  in_buffer_ = {in_pointers_.data(), nullptr, channels, 0, 0};
  out_buffer_ = {out_pointers_.data(), nullptr, channels, 0, 0};
}

}  // namespace clap_hosting
