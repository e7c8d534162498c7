// One host block as a processor takes it, in any format: the input copied into the output, which
// the processor then works on in place, one piece at a time. [audio]
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "framework/plugin/processor.h"
#include "framework/plugin/product.h"

namespace fw {

// Output channels the input lacks, and those past the processor's `width`, start as zeros. An
// input is never written; in-place buffers (the same pointer in and out) stay as they are.
inline void copy_input(float* const* out, std::uint32_t out_count, const float* const* in,
                       std::uint32_t in_count, std::uint32_t width, std::uint32_t frames) {
  for (std::uint32_t c = 0; c < out_count; ++c) {
    const float* source = in != nullptr && c < in_count && c < width ? in[c] : nullptr;
    if (source == nullptr) {
      std::fill_n(out[c], frames, 0.0f);
    } else if (source != out[c]) {
      std::memmove(out[c], source, sizeof(float) * frames);
    }
  }
}

// Runs the processor over samples [start, start + length) of the first `width` (at most
// kMaxChannels) of `channels`; true when it asked to be kept alive.
inline bool process_piece(Processor& processor, float* const* channels, std::uint32_t width,
                          std::uint32_t start, std::uint32_t length,
                          std::span<const NoteEvent> notes) {
  std::array<float*, kMaxChannels> piece{};
  for (std::uint32_t c = 0; c < width && c < kMaxChannels; ++c) piece[c] = channels[c] + start;
  return processor.process(std::span(piece.data(), std::min(width, kMaxChannels)), length, notes) ==
         ProcessStatus::KeepAlive;
}

}  // namespace fw
