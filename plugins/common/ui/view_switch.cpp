/*
 * Draws the choices as a row of buttons and leaves the state to the caller, who passes the
 * returned index back as `current`.
 */
#include "common/ui/view_switch.h"

#include <cstddef>

#include "common/ui/button.h"

namespace ui {

int view_switch(ImFont& font, std::span<const ViewChoice> choices, int current,
                std::span<Rect> button_rects) {
  int chosen = current;
  ImGui::PushID("view-switch");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    const int index = static_cast<int>(i);
    // Compares with `current`, not `chosen`, so a click changes the selected look from the next
    // frame.
    if (button(choices[i].label, font, index == current)) chosen = index;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", choices[i].tooltip);
    if (i < button_rects.size()) button_rects[i] = last_item_rect();
  }
  ImGui::PopID();
  return chosen;
}

}  // namespace ui
