// The hint line at the foot of the page: whatever the user points at explains itself here. It is
// drawn last, so it shows the hint set during the same frame. [GUI thread]
#pragma once

#include <imgui.h>

#include <string_view>

#include "common/ui/rect.h"

namespace tessork {

// The height of one line of the hint in `font`, in page units.
float hint_line_height(const ImFont& font);

// Wraps at the page's right margin; returns the rectangle of the text.
ui::Rect draw_hint_line(ImFont& font, std::string_view hint);

}  // namespace tessork
