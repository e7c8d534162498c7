// Separators as items 6 px thick with a 1 px outline-grey line through their middle. ImGui's own
// Separator is 1 px and spans the window, which the page does not want. [GUI thread]
#pragma once

#include "common/ui/rect.h"

namespace tessork {

// At the cursor, `height` tall; returns the item's rectangle.
ui::Rect vertical_separator(float height);

// At the cursor, across the remaining width; returns the item's rectangle.
ui::Rect horizontal_separator();

}  // namespace tessork
