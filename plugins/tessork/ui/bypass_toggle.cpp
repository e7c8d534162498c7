/*
 * Measures and draws the button from the same label, and flips settings.bypass on a click.
 */
#include "tessork/ui/bypass_toggle.h"

#include "common/ui/button.h"

namespace tessork {

namespace {

constexpr const char* kLabel = "BYPASS";
constexpr const char* kTooltip = "Crossfade to the delayed dry signal.";

}  // namespace

ImVec2 bypass_toggle_size(const ImFont& font) {
  return ui::button_size(kLabel, font);
}

void bypass_toggle(ImFont& font, Settings& settings) {
  if (ui::button(kLabel, font, settings.bypass)) settings.bypass = !settings.bypass;
  // Refers to the last submitted item, so no other item may come between.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kTooltip);
}

}  // namespace tessork
