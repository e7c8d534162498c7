/*
 * Decides whether the last item keeps keyboard focus, drops it on a click into empty space, and
 * tells whether a text field is being edited.
 */
#include "common/ui/focus.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace ui {

bool item_keeps_focus() {
  if (!ImGui::IsItemFocused()) return false;
  const bool empty_click = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                           !ImGui::IsItemHovered() && !ImGui::IsAnyItemHovered();
  if (!empty_click) return true;
  drop_focus();
  return false;
}

void drop_focus() {
  ImGui::GetCurrentContext()->NavId = 0;
  // Clears the window's remembered item too, which ImGui could otherwise focus again.
  ImGui::GetCurrentWindow()->NavLastIds[0] = 0;
}

bool typing_in_field() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  return g.ActiveId != 0 && g.ActiveId == g.TempInputId;
}

}  // namespace ui
