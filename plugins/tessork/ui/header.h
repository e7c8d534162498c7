// The header row: accent bar, title, subtitle and view switch from the left; at the right end a
// group laid out right to left, BYPASS outermost, then a separator and the pitch source controls.
// [GUI thread]
#pragma once

#include "common/ui/fonts.h"
#include "tessork/core/settings.h"
#include "tessork/ui/page_layout.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

// At the cursor, across the remaining width; leaves the cursor on the next line.
HeaderLayout draw_header(const ui::Fonts& fonts, Settings& settings, UiState& state);

}  // namespace tessork
