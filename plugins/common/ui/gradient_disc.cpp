/*
 * Writes the fan straight into the draw list: it reserves room, then writes the vertices and the
 * indices that join them, and the loops must fill exactly the counts reserved.
 */
#include "common/ui/gradient_disc.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

// 49 rim vertices bound 48 triangles, as the last repeats the first.
constexpr int kSegments = kDiscRimVertices - 1;

int channel(ImU32 colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFF);
}

// The colour at `t` (0 top, 1 bottom) of the way, per channel rounded half away from zero.
ImU32 mix(ImU32 top, ImU32 bottom, float t) {
  const auto at = [&](int shift) {
    const float a = static_cast<float>(channel(top, shift));
    const float b = static_cast<float>(channel(bottom, shift));
    return static_cast<ImU32>(std::clamp(std::round(a + (b - a) * t), 0.0f, 255.0f)) << shift;
  };
  // The alpha of both inputs is dropped: the result is opaque.
  return at(IM_COL32_R_SHIFT) | at(IM_COL32_G_SHIFT) | at(IM_COL32_B_SHIFT) | IM_COL32_A_MASK;
}

}  // namespace

void gradient_disc(ImDrawList& list, ImVec2 centre, float radius, ImU32 top, ImU32 bottom) {
  if (!(radius > 0.0f)) return;  // no height to spread the gradient over
  const ImVec2 uv = list._Data->TexUvWhitePixel;
  list.PrimReserve(kSegments * 3, kDiscRimVertices + 1);
  // Read after the reserve, which may restart the numbering, and before the first vertex is
  // written, which advances it.
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  list.PrimWriteVtx(centre, uv, mix(top, bottom, 0.5f));
  const float top_y = centre.y - radius;
  for (int j = 0; j < kDiscRimVertices; ++j) {
    const float angle = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / kSegments;
    const ImVec2 p(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    list.PrimWriteVtx(p, uv, mix(top, bottom, (p.y - top_y) / (2.0f * radius)));
  }
  for (int j = 0; j < kSegments; ++j) {
    list.PrimWriteIdx(base);
    // Rim vertices start at base + 1; the last triangle, j = 47, joins base + 48 to base + 49.
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + j));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + j));
  }
}

}  // namespace ui
