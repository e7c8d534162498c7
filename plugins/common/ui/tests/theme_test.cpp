/*
 * Applies the theme to a plain ImGuiStyle and compares the result with fixed values. The style is
 * first given Dear ImGui's light colours, so leftovers from before the theme can show up. One test
 * checks the colours that the theme replaces, one samples slots that should match the stock dark
 * style, and one checks spacing, padding, rounding and borders. No frame is drawn.
 */
#include "common/ui/theme.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Pairs a style slot with its packed 8-bit colour. In the table below, buttons and frames share
// the same idle, hovered and pressed colours, so a change to one of these means editing two rows.
struct ColourRow {
  const char* name;
  ImGuiCol slot;
  ImU32 expected;
};

// The palette's hex values, written out again so a wrong palette entry shows up here too.
constexpr std::array kColours = {
    ColourRow{"text", ImGuiCol_Text, IM_COL32(0xE8, 0xE9, 0xEC, 0xFF)},
    ColourRow{"panel fill", ImGuiCol_WindowBg, IM_COL32(0x0E, 0x0F, 0x11, 0xFF)},
    ColourRow{"window fill", ImGuiCol_PopupBg, IM_COL32(0x19, 0x1B, 0x1F, 0xFF)},
    ColourRow{"window border", ImGuiCol_Border, IM_COL32(0x2C, 0x2F, 0x35, 0xFF)},
    ColourRow{"border shadow", ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0)},
    ColourRow{"faint background", ImGuiCol_TableRowBgAlt, IM_COL32(0x19, 0x1B, 0x1F, 0xFF)},
    ColourRow{"selection", ImGuiCol_TextSelectedBg, IM_COL32(0x6E, 0x06, 0x2E, 0xFF)},
    ColourRow{"separator", ImGuiCol_Separator, IM_COL32(0x2C, 0x2F, 0x35, 0xFF)},
    ColourRow{"check mark", ImGuiCol_CheckMark, IM_COL32(0xE8, 0xE9, 0xEC, 0xFF)},
    ColourRow{"button idle", ImGuiCol_Button, IM_COL32(0x23, 0x26, 0x2B, 0xFF)},
    ColourRow{"button hovered", ImGuiCol_ButtonHovered, IM_COL32(0x2D, 0x30, 0x36, 0xFF)},
    ColourRow{"button pressed", ImGuiCol_ButtonActive, IM_COL32(0x3A, 0x12, 0x22, 0xFF)},
    ColourRow{"frame idle", ImGuiCol_FrameBg, IM_COL32(0x23, 0x26, 0x2B, 0xFF)},
    ColourRow{"frame hovered", ImGuiCol_FrameBgHovered, IM_COL32(0x2D, 0x30, 0x36, 0xFF)},
    ColourRow{"frame pressed", ImGuiCol_FrameBgActive, IM_COL32(0x3A, 0x12, 0x22, 0xFF)},
};

// A light style underneath shows whether the theme really starts from the dark one.
ImGuiStyle themed_over_light() {
  // A new ImGuiStyle already has the dark colours. Without the light ones on top, a theme that
  // forgot to set the dark base would still pass.
  ImGuiStyle style;
  ImGui::StyleColorsLight(&style);
  ui::apply_theme(style);
  return style;
}

TEST(Theme, ReplacesThePaletteColours) {
  const ImGuiStyle style = themed_over_light();
  for (const ColourRow& row : kColours) {
    SCOPED_TRACE(row.name);
    // The style stores colours as floats. Converting back to 8 bits per channel rounds them, so
    // the comparison can be exact.
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(style.Colors[row.slot]), row.expected);
  }
}

TEST(Theme, KeepsTheDarkStyleElsewhere) {
  const ImGuiStyle style = themed_over_light();
  // The reference is built from the library's own dark style instead of written-out values, so it
  // follows the library if that style changes.
  ImGuiStyle dark;
  ImGui::StyleColorsDark(&dark);
  // A sample of slots, none of which appears in kColours. A slot that the theme starts to override
  // has to move from here to that table.
  constexpr std::array kUntouched = {ImGuiCol_TitleBgActive, ImGuiCol_Header,
                                     ImGuiCol_ScrollbarGrab, ImGuiCol_SliderGrab};
  for (ImGuiCol slot : kUntouched) {
    SCOPED_TRACE(ImGui::GetStyleColorName(slot));
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(style.Colors[slot]),
              ImGui::ColorConvertFloat4ToU32(dark.Colors[slot]));
  }
}

struct SizeRow {
  const char* name;
  float actual;
  float expected;
};

TEST(Theme, SetsSpacingPaddingRoundingAndBorders) {
  const ImGuiStyle s = themed_over_light();
  // The rows copy values out of s, which exists only at run time, so unlike the colour table this
  // one can't be constexpr.
  const std::array rows = {
      SizeRow{"item spacing x", s.ItemSpacing.x, 10},
      SizeRow{"item spacing y", s.ItemSpacing.y, 8},
      SizeRow{"frame padding x", s.FramePadding.x, 12},
      SizeRow{"frame padding y", s.FramePadding.y, 6},
      SizeRow{"frame rounding", s.FrameRounding, 3},
      SizeRow{"grab rounding", s.GrabRounding, 3},
      SizeRow{"popup rounding", s.PopupRounding, 3},
      SizeRow{"popup border", s.PopupBorderSize, 1},
      SizeRow{"window border", s.WindowBorderSize, 1},
  };
  for (const SizeRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Exact comparison is fine here because small whole numbers have an exact float form.
    EXPECT_EQ(row.actual, row.expected);
  }
}

}  // namespace
