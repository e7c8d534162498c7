/*
 * Draws the split presets as buttons that wrap within the given width and, in the advanced view, a
 * snap toggle below them. No chosen preset is stored: a button is lit when its edges equal those
 * in the settings, so other edges light none. Each control offers its text as a hint right after
 * it is drawn.
 */
#include "tessork/ui/splits_panel.h"

#include <imgui.h>

#include "common/ui/button.h"
#include "common/ui/focus.h"
#include "common/ui/section_label.h"

namespace tessork {

namespace {

// An edge is the last harmonic of its band: {1, 4, 16} makes bands 1, 2–4, 5–16 and 17 up. The
// description repeats these ranges, so change both together.
struct Preset {
  const char* label;
  Edges edges;
  const char* description;
};

constexpr std::array<Preset, kPresetCount> kPresets = {{
    {"CLASSIC", {1, 4, 16}, "Fundamental alone, body 2–4, mids 5–16, top 17 and up."},
    {"SUB + BODY", {2, 6, 24}, "Harmonics 1–2 together, so the octave stays locked to the sub."},
    {"TIGHT", {1, 2, 8}, "Narrow low bands for close control of the first harmonics."},
    {"WIDE TOP", {1, 3, 32}, "One big mid band, a top that starts high: fizz only."},
}};

constexpr const char* kSnapLabel = "SNAP TO SEMITONE";
constexpr const char* kSnapHint =
    "Round the detected pitch. Off keeps the level window on the real period, which is steadier "
    "on detuned patches.";
constexpr float kSnapSpace = 10;

// The last control's text goes to the hint line while it is hovered or focused.
void explain(const char* text, HintOffers& offers) {
  // Asks about the last item submitted, so this must be called directly after the control.
  const bool hovered = ImGui::IsItemHovered();
  offers.offer(text, hovered, ui::item_keeps_focus());
}

}  // namespace

SplitsLayout draw_splits_panel(const ui::Fonts& fonts, Settings& settings, UiState& state,
                               float width) {
  SplitsLayout layout{};
  ui::section_label(*fonts.regular11, "SPLITS");

  const float left = ImGui::GetCursorScreenPos().x;
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Copied before the loop, so a click changes which button is lit from the next frame on.
  const Edges current = settings.edges();
  float x = left;
  ImGui::BeginGroup();
  for (std::size_t i = 0; i < kPresets.size(); ++i) {
    const Preset& p = kPresets[i];
    const float w = ui::button_size(p.label, *fonts.regular12).x;
    // Buttons of one font are equally tall, so a wrapped row needs no vertical centring.
    if (i > 0 && x + spacing + w <= left + width) {
      ImGui::SameLine(0, spacing);
      x += spacing;
    } else {
      x = left;
    }
    if (ui::button(p.label, *fonts.regular12, current == p.edges)) {
      settings.low = p.edges.l;
      settings.mid = p.edges.m;
      settings.high = p.edges.h;
    }
    explain(p.description, state.hint_offers);
    layout.presets[i] = ui::last_item_rect();
    x += w;
  }
  ImGui::EndGroup();

  // In the other view `layout.snap` stays a default rectangle and the setting keeps its value.
  if (state.view == View::Advanced) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + kSnapSpace);
    if (ui::button(kSnapLabel, *fonts.regular13, settings.snap)) settings.snap = !settings.snap;
    explain(kSnapHint, state.hint_offers);
    layout.snap = ui::last_item_rect();
  }
  return layout;
}

}  // namespace tessork
