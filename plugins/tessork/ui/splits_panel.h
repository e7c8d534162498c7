// The SPLITS panel under the NOTE panel: the band-split presets in a row that wraps at the card's
// width, and in ADVANCED the SNAP TO SEMITONE toggle. A preset shows as selected when the
// normalised edges equal its edges exactly; hovering or focusing a control puts its explanation
// in the hint line. [GUI thread]
#pragma once

#include <array>
#include <optional>

#include "common/ui/fonts.h"
#include "common/ui/rect.h"
#include "tessork/core/settings.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

inline constexpr std::size_t kPresetCount = 4;

struct SplitsLayout {
  std::array<ui::Rect, kPresetCount> presets{};  // CLASSIC, SUB + BODY, TIGHT, WIDE TOP
  std::optional<ui::Rect> snap;                  // ADVANCED only
};

// At the cursor, `width` wide.
SplitsLayout draw_splits_panel(const ui::Fonts& fonts, Settings& settings, UiState& state,
                               float width);

}  // namespace tessork
