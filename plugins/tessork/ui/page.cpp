#include "tessork/ui/page.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "common/ui/focus.h"
#include "common/ui/gradient.h"
#include "common/ui/palette.h"
#include "tessork/ui/band_display.h"
#include "tessork/ui/card.h"
#include "tessork/ui/header.h"
#include "tessork/ui/hint_line.h"
#include "tessork/ui/knob_rows.h"
#include "tessork/ui/note_readout.h"
#include "tessork/ui/separator.h"
#include "tessork/ui/splits_panel.h"

namespace tessork {

namespace {

constexpr ImGuiWindowFlags kPageFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoBackground;

void add_space(float px) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + px);
}

// The remaining width of the line, less the card's margins.
float remaining_content_width() {
  return ImGui::GetContentRegionAvail().x - 2 * kCardMargin;
}

// The body row's content height for a row starting at `top`: the display's least height, and
// whatever the window has beyond what the page needs. Worked out from the fonts and the style
// before the rows below are laid out, and never from the hint of the moment, so it is the same in
// every frame at one size and view.
float body_content_height(const ui::Fonts& fonts, View view, float top) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float below_body = style.ItemSpacing.y + kRowSpace + knob_rows_height(fonts, view) +
                           2 * kCardMargin + style.ItemSpacing.y + kSeparatorThickness +
                           style.ItemSpacing.y + kHintLines * hint_line_height(*fonts.regular16);
  const float needed = top + kBodyContentHeight + 2 * kCardMargin + below_body + kPageMargin;
  const float spare = ImGui::GetIO().DisplaySize.y - std::max(needed, kDefaultPageHeight);
  return kBodyContentHeight + std::max(0.0f, std::floor(spare));
}

}  // namespace

PageLayout draw_page(const ui::Fonts& fonts, Settings& settings, UiState& state) {
  PageLayout layout{};
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The window list clips 4 px inside the window; the background list covers the whole display
  // and is drawn before every window.
  ui::gradient_rect(*ImGui::GetBackgroundDrawList(), ImVec2(0, 0), display, ui::palette::kPageTop,
                    ui::palette::kPageBottom);
  state.hint_offers = {};
  state.pointer_down = ImGui::IsAnyMouseDown();

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(display);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPageMargin, kPageMargin));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::Begin("##page", nullptr, kPageFlags);
  ImGui::PopStyleVar(3);

  add_space(kTopSpace);
  layout.header = draw_header(fonts, settings, state);
  add_space(kRowSpace);

  const float body_height = body_content_height(fonts, state.view, ImGui::GetCursorScreenPos().y);
  Card note(ImVec2(kNoteContentWidth, body_height));
  layout.note = draw_note_readout(fonts, settings, state, kNoteContentWidth);
  layout.splits = draw_splits_panel(fonts, settings, state, kNoteContentWidth);
  layout.note_card = note.end();
  ImGui::SameLine(0, ImGui::GetStyle().ItemSpacing.x + kCardSpace);
  const ImVec2 display_size(remaining_content_width(), body_height);
  Card display_card(display_size);
  const ImVec2 display_at = ImGui::GetCursorScreenPos();
  layout.display = {display_at,
                    ImVec2(display_at.x + display_size.x, display_at.y + display_size.y)};
  draw_band_display(fonts, settings, state, layout.display);
  layout.display_card = display_card.end();
  add_space(kRowSpace);

  const float knob_width = remaining_content_width();
  Card knobs(ImVec2(knob_width, knob_rows_height(fonts, state.view)));
  layout.knobs = draw_knob_rows(fonts, settings, state, knob_width);
  layout.knob_card = knobs.end();

  layout.separator = horizontal_separator();
  state.hint = state.hint_offers.pick();
  // At the minimum height the rows above push the hint line 6 px into the bottom margin; the
  // window clips only its sides, so the line still shows whole.
  layout.hint_line = draw_hint_line(*fonts.regular16, state.hint);
  ImGui::End();
  layout.typing = ui::typing_in_field();
  for (const auto& knob : layout.knobs.knobs) layout.knob_focused |= knob && knob->knob.focused;
  return layout;
}

}  // namespace tessork
