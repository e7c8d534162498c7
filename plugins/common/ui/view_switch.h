// A row of buttons choosing one of several views, on the current line: the current view shows as
// selected, a click chooses another, hovering shows the choice's tooltip. [GUI thread]
#pragma once

#include <imgui.h>

#include <span>

#include "common/ui/rect.h"

namespace ui {

struct ViewChoice {
  const char* label;
  const char* tooltip;
};

// Returns the index chosen this frame, or `current` when nothing was clicked. When `button_rects`
// is not empty it receives each button's rectangle, one per choice.
int view_switch(ImFont& font, std::span<const ViewChoice> choices, int current,
                std::span<Rect> button_rects = {});

}  // namespace ui
