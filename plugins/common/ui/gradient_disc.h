// A disc filled with a vertical linear gradient, as one triangle fan: a centre vertex in the
// halfway colour and 49 rim vertices (the last closes the circle), each coloured by its height.
// Meshes get no anti-aliasing; callers stroke a 1 px circle over the rim. [GUI thread]
#pragma once

#include <imgui.h>

namespace ui {

inline constexpr int kDiscRimVertices = 49;

void gradient_disc(ImDrawList& list, ImVec2 centre, float radius, ImU32 top, ImU32 bottom);

}  // namespace ui
