#include "common/ui/gradient.h"

namespace ui {

void gradient_rect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 top, ImU32 bottom) {
  // ImGui writes exactly that mesh, in that vertex and index order.
  list.AddRectFilledMultiColor(min, max, top, top, bottom, bottom);
}

}  // namespace ui
