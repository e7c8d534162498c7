#include "common/ui/focus.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace ui {

bool item_keeps_focus() {
  if (!ImGui::IsItemFocused()) return false;
  const bool empty_click = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                           !ImGui::IsItemHovered() && !ImGui::IsAnyItemHovered();
  if (!empty_click) return true;
  ImGui::GetCurrentContext()->NavId = 0;
  ImGui::GetCurrentWindow()->NavLastIds[0] = 0;
  return false;
}

}  // namespace ui
