#include "common/ui/tooltip.h"

#include <imgui.h>

namespace ui {

namespace {

constexpr float kWrapEms = 22;  // about sixty characters of the body font

}  // namespace

void item_tooltip(const char* text) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * kWrapEms);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

}  // namespace ui
