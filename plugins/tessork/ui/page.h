// The editor page of Tessork, rebuilt every frame from the working Settings copy and the UiState:
// background, header row, body row with the NOTE and display cards, knob card, separator and
// hint line. Controls edit `settings` in place; the bridge turns the changes into parameter
// edits. Call between NewFrame and Render with the editor's fonts installed. [GUI thread]
#pragma once

#include "common/ui/fonts.h"
#include "tessork/core/settings.h"
#include "tessork/ui/page_layout.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

PageLayout draw_page(const ui::Fonts& fonts, Settings& settings, UiState& state);

}  // namespace tessork
