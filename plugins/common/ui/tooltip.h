// A tooltip for the last item while it is hovered. ImGui 1.86 never wraps a tooltip, and some
// explain a whole feature, so these wrap at a readable width. [GUI thread]
#pragma once

namespace ui {

void item_tooltip(const char* text);

}  // namespace ui
