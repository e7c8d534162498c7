#include "tessork/ui/hint_line.h"

#include "common/ui/palette.h"

namespace tessork {

float hint_line_height(const ImFont& font) {
  // ImGui draws a pushed font at its size times the global font scale.
  return font.FontSize * ImGui::GetIO().FontGlobalScale;
}

ui::Rect draw_hint_line(ImFont& font, std::string_view hint) {
  ImGui::PushFont(&font);
  ImGui::PushStyleColor(ImGuiCol_Text, ui::palette::kTextGrey);
  ImGui::PushTextWrapPos(0.0f);
  // Unformatted: help texts hold "%" signs.
  ImGui::TextUnformatted(hint.data(), hint.data() + hint.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::PopFont();
  return ui::last_item_rect();
}

}  // namespace tessork
