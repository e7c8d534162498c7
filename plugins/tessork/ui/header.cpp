/*
 * Places items of different heights on one row by moving the cursor before each of them and
 * starting every item from a rectangle or width already known. The left items run forward from the
 * cursor, each after the one before. The right group is measured first, so that its start can be
 * counted back from the right edge. The view switch and the controls work directly on the state
 * and settings passed in.
 */
#include "tessork/ui/header.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "common/ui/button.h"
#include "common/ui/palette.h"
#include "common/ui/pitch_source.h"
#include "common/ui/view_switch.h"
#include "tessork/ui/bypass_toggle.h"
#include "tessork/ui/separator.h"

namespace tessork {

namespace {

// An entry's index is cast to and from View, so the order here must follow that enum's values.
constexpr std::array<ui::ViewChoice, 2> kViews = {{
    {"MAIN", "The controls that matter for a first result."},
    {"ADVANCED", "Every control, for fine tuning."},
}};

ui::Rect text_item(ImFont& font, ImU32 colour, const char* text) {
  ImGui::PushFont(&font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::PopFont();
  return ui::last_item_rect();
}

}  // namespace

HeaderLayout draw_header(const ui::Fonts& fonts, Settings& settings, UiState& state) {
  HeaderLayout layout{};
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Both ends are taken before anything is drawn: each placement moves the cursor, and the closing
  // row item needs them again.
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float right = origin.x + ImGui::GetContentRegionAvail().x;

  const float view_height = ui::button_size(kViews[0].label, *fonts.regular12).y;
  const ImVec2 bypass_size = bypass_toggle_size(*fonts.regular13);
  // ImGui has no row layout: the row is as tall as its tallest item and each item is centred in
  // it on whole pixels.
  const float height = std::max({kAccentBarHeight, fonts.medium26->FontSize,
                                 fonts.regular12->FontSize, view_height, bypass_size.y});
  // A 17 px item in a 26 px row gets floor(4.5) = 4 px above it and 5 px below.
  const auto place = [&](float x, float item_height) {
    ImGui::SetCursorScreenPos(ImVec2(x, origin.y + std::floor((height - item_height) / 2)));
  };

  place(origin.x, kAccentBarHeight);
  ImGui::Dummy(ImVec2(kAccentBarWidth, kAccentBarHeight));
  layout.accent_bar = ui::last_item_rect();
  ImGui::GetWindowDrawList()->AddRectFilled(layout.accent_bar.min, layout.accent_bar.max,
                                            ui::palette::kAccentPink, 1);

  place(layout.accent_bar.max.x + spacing, fonts.medium26->FontSize);
  layout.title = text_item(*fonts.medium26, ui::palette::kTextBright, "TESSORK");

  place(layout.title.max.x + spacing, fonts.regular12->FontSize);
  layout.subtitle = text_item(*fonts.regular12, ui::palette::kTextGrey, "HARMONIC OTT");

  place(layout.subtitle.max.x + spacing + kTitleSpace, view_height);
  const int view =
      ui::view_switch(*fonts.regular12, kViews, static_cast<int>(state.view), layout.view_buttons);
  // Stored at once, so the rows the page draws after the header already use the new view in this
  // frame.
  state.view = static_cast<View>(view);

  // The right-to-left group, outermost last: measured first, then laid out left to right from
  // where it must start.
  const float pitch_width = ui::pitch_source_width(fonts, settings.source, settings.pitch);
  // With a 200 px pitch group, 8 px spacing and a 60 px toggle this is 200 + 8 + 6 + 8 + 60 = 282.
  // The separator and toggle are placed by the same sums, which puts the toggle's end at `right`.
  const float group_width = pitch_width + spacing + kSeparatorThickness + spacing + bypass_size.x;
  const float group_left = right - group_width;
  // The pitch popup's open state is keyed under the header.
  ImGui::PushID("header");
  layout.pitch_source = ui::pitch_source_controls(fonts, ImVec2(group_left, origin.y), height,
                                                  settings.source, settings.pitch);
  ImGui::PopID();
  place(group_left + pitch_width + spacing, height);
  layout.separator = vertical_separator(height);
  place(layout.separator.max.x + spacing, bypass_size.y);
  bypass_toggle(*fonts.regular13, settings);
  layout.bypass = ui::last_item_rect();

  // The cursor now sits under the last item placed, not under the row. One item over the full row
  // moves it below the tallest item and gives the row's rectangle.
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(right - origin.x, height));
  layout.row = ui::last_item_rect();
  return layout;
}

}  // namespace tessork
