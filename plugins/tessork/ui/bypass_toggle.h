// The header's BYPASS toggle: selected while bypass is on, a click inverts it, hovering explains
// it in a tooltip rather than the hint line. [GUI thread]
#pragma once

#include <imgui.h>

#include "tessork/core/settings.h"

namespace tessork {

ImVec2 bypass_toggle_size(const ImFont& font);

void bypass_toggle(ImFont& font, Settings& settings);

}  // namespace tessork
