// An axis-aligned rectangle in screen pixels, max exclusive, as ImGui's item rectangles are. Kept
// apart from imgui_internal.h's ImRect so callers need no internal header. [GUI thread]
#pragma once

#include <imgui.h>

namespace ui {

struct Rect {
  ImVec2 min;
  ImVec2 max;

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
};

// The rectangle of the last item ImGui submitted.
inline Rect last_item_rect() {
  return {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

}  // namespace ui
