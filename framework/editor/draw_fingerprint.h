// A 64-bit fingerprint of everything a frame hands the renderer: vertices, indices, and each
// command's clip rectangle, texture and range. Two frames with equal fingerprints put the same
// pixels on screen, so the window skips drawing the second; on a software renderer an idle editor
// then costs almost nothing. [any, on the thread that owns the draw data]
#pragma once

#include <cstdint>

struct ImDrawData;

namespace fw {

std::uint64_t draw_fingerprint(const ImDrawData& data);

}  // namespace fw
