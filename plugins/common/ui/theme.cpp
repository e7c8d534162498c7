#include "common/ui/theme.h"

#include "common/ui/palette.h"

namespace ui {

namespace {

ImVec4 colour(ImU32 c) {
  return ImGui::ColorConvertU32ToFloat4(c);
}

}  // namespace

void apply_theme(ImGuiStyle& style) {
  ImGui::StyleColorsDark(&style);

  style.ItemSpacing = ImVec2(10, 8);
  // A button is its text plus this on each side: a 12 px label makes a 24 px tall button.
  style.FramePadding = ImVec2(12, 6);
  style.FrameRounding = 3;
  style.GrabRounding = 3;
  style.PopupRounding = 3;
  // Tooltips and popups are drawn as popups, which take this border, not WindowBorderSize.
  style.PopupBorderSize = 1;

  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = colour(palette::kTextBright);
  c[ImGuiCol_WindowBg] = colour(palette::kPageBottom);
  c[ImGuiCol_PopupBg] = colour(palette::kWindowFill);
  c[ImGuiCol_Border] = colour(palette::kOutlineGrey);
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_TableRowBgAlt] = colour(palette::kWindowFill);
  c[ImGuiCol_TextSelectedBg] = colour(palette::kSelectionFill);
  c[ImGuiCol_Separator] = colour(palette::kOutlineGrey);
  c[ImGuiCol_CheckMark] = colour(palette::kTextBright);
  c[ImGuiCol_Button] = colour(palette::kIdleFill);
  c[ImGuiCol_ButtonHovered] = colour(palette::kHoveredFill);
  c[ImGuiCol_ButtonActive] = colour(palette::kPressedFill);
  c[ImGuiCol_FrameBg] = colour(palette::kIdleFill);
  c[ImGuiCol_FrameBgHovered] = colour(palette::kHoveredFill);
  c[ImGuiCol_FrameBgActive] = colour(palette::kPressedFill);
  // The window's resize grip: quiet until touched, like the page's other outlines.
  c[ImGuiCol_ResizeGrip] = colour(palette::kOutlineGrey);
  c[ImGuiCol_ResizeGripHovered] = colour(palette::kTextDim);
  c[ImGuiCol_ResizeGripActive] = colour(palette::kAccentPink);
}

}  // namespace ui
