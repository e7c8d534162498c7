/*
 * Folds the display rectangle, the list count, the raw vertex and index bytes and chosen fields of
 * each command into one running 64-bit state. Buffers and single values go through the same mixing
 * step, so their order counts as much as their contents.
 */
#include "framework/editor/draw_fingerprint.h"

#include <imgui.h>

#include <cstring>

namespace fw {
namespace {

// Word-at-a-time mixing (a multiply and a rotate per 8 bytes): fast enough to run over every
// frame's vertices.
class Mixer {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + i, 8);
      mix(word);
    }
    std::uint64_t tail = size;
    std::memcpy(&tail, bytes + i, size - i);
    // A 20-byte block gives two full words and a 4-byte tail, with 20 xored into the top byte.
    // This keeps a short tail distinct from the same bytes padded with zeros.
    mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
  }
  void add(std::uint64_t value) { mix(value); }
  std::uint64_t value() const { return state_ ^ (state_ >> 29); }

 private:
  void mix(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ = (state_ << 31) | (state_ >> 33);
  }
  std::uint64_t state_ = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t draw_fingerprint(const ImDrawData& data) {
  Mixer m;
  m.add(&data.DisplayPos, sizeof(data.DisplayPos));
  m.add(&data.DisplaySize, sizeof(data.DisplaySize));
  m.add(static_cast<std::uint64_t>(data.CmdListsCount));
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    m.add(list.VtxBuffer.Data, sizeof(ImDrawVert) * static_cast<std::size_t>(list.VtxBuffer.Size));
    m.add(list.IdxBuffer.Data, sizeof(ImDrawIdx) * static_cast<std::size_t>(list.IdxBuffer.Size));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      m.add(&cmd.ClipRect, sizeof(cmd.ClipRect));
      m.add(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
      m.add((static_cast<std::uint64_t>(cmd.VtxOffset) << 32) | cmd.IdxOffset);
      // The shift frees the lowest bit for the callback flag: 6 elements give 12 without a
      // callback and 13 with one.
      m.add((static_cast<std::uint64_t>(cmd.ElemCount) << 1) | (cmd.UserCallback != nullptr));
    }
  }
  return m.value();
}

}  // namespace fw
