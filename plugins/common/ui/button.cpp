/*
 * Draws a custom button over an invisible ImGui item, which supplies the layout, the mouse
 * handling and the id. The item's state picks a look, the look and the selected flag pick a frame,
 * and frame and label are then painted into the window's draw list.
 */
#include "common/ui/button.h"

#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "common/ui/focus.h"
#include "common/ui/palette.h"

namespace ui {

namespace {

enum class Look { Idle, Hovered, Pressed };

struct Frame {
  ImU32 fill;
  ImU32 border;
  float grow;
};

Frame frame_for(Look look, bool selected) {
  Frame f{};
  switch (look) {
    case Look::Idle:
      f = {palette::kIdleFill, palette::kIdleBorder, 0};
      break;
    case Look::Hovered:
      f = {palette::kHoveredFill, palette::kHoveredBorder, 1};
      break;
    case Look::Pressed:
      f = {palette::kPressedFill, palette::kPressedBorder, 1};
      break;
  }
  // Only the colours are replaced, so `grow` from the switch above still applies.
  if (selected) {
    f.fill = palette::kSelectionFill;
    f.border = palette::kSelectedBorder;
  }
  return f;
}

// ImGui's keyboard navigation would activate a focused control with these; it stays off, since it
// would also move the focus away from a knob on the arrow keys.
bool activation_key_pressed() {
  // The `false` turns key repeat off, so holding a key down activates the button once.
  for (const ImGuiKey key : {ImGuiKey_Space, ImGuiKey_Enter, ImGuiKey_KeyPadEnter}) {
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false)) return true;
  }
  return false;
}

ImVec2 label_size(const char* label, const char* end, const ImFont& font) {
  return font.CalcTextSizeA(font.FontSize, FLT_MAX, 0, label, end);
}

}  // namespace

ImVec2 button_size(const char* label, const ImFont& font) {
  const ImVec2 text = label_size(label, ImGui::FindRenderedTextEnd(label), font);
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  // Whole pixels, as ImGui's own CalcTextSize rounds, so rows of buttons stay on the pixel grid.
  return {std::ceil(text.x) + 2 * padding.x, text.y + 2 * padding.y};
}

bool button(const char* label, ImFont& font, bool selected, std::optional<ImU32> text_colour,
            std::optional<ImVec2> size) {
  const ImVec2 item_size = size.value_or(button_size(label, font));
  // The item has to be submitted first, because the focus, active, hover and rectangle queries
  // below refer to the last item. A mouse click skips the focus check, which can itself drop the
  // focus.
  const bool clicked =
      ImGui::InvisibleButton(label, item_size) || (item_keeps_focus() && activation_key_pressed());
  // Active is tested before hovered, since a button held under the mouse is both.
  const Look look = ImGui::IsItemActive()    ? Look::Pressed
                    : ImGui::IsItemHovered() ? Look::Hovered
                                             : Look::Idle;
  const Frame f = frame_for(look, selected);

  const ImVec2 item_min = ImGui::GetItemRectMin();
  const ImVec2 item_max = ImGui::GetItemRectMax();
  const ImVec2 min(item_min.x - f.grow, item_min.y - f.grow);
  const ImVec2 max(item_max.x + f.grow, item_max.y + f.grow);
  const float rounding = ImGui::GetStyle().FrameRounding;
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.AddRectFilled(min, max, f.fill, rounding);
  list.AddRect(min, max, f.border, rounding, ImDrawFlags_None, 1);

  const char* end = ImGui::FindRenderedTextEnd(label);
  const ImVec2 text = label_size(label, end, font);
  // Centred on the item and not on the grown frame, so the label stays still on hover: text 50 px
  // wide in an 80 px item starts 15 px in.
  const ImVec2 pos(item_min.x + (item_size.x - text.x) * 0.5f,
                   item_min.y + (item_size.y - text.y) * 0.5f);
  const ImU32 colour = text_colour.value_or(ImGui::GetColorU32(ImGuiCol_Text));
  list.AddText(&font, font.FontSize, pos, colour, label, end);
  return clicked;
}

}  // namespace ui
