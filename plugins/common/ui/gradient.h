// A vertical gradient rectangle as one four-vertex mesh: top-left and top-right in `top`,
// bottom-right and bottom-left in `bottom`, triangles (0, 1, 2) and (0, 2, 3). [GUI thread]
#pragma once

#include <imgui.h>

namespace ui {

void gradient_rect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 top, ImU32 bottom);

}  // namespace ui
