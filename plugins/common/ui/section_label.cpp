/*
 * Draws the text as one item, with font and colour pushed for that item alone.
 */
#include "common/ui/section_label.h"

#include "common/ui/palette.h"

namespace ui {

void section_label(ImFont& font, const char* text) {
  ImGui::PushFont(&font);
  ImGui::PushStyleColor(ImGuiCol_Text, palette::kTextGrey);
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

}  // namespace ui
