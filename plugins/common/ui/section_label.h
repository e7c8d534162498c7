// A section label: a small caption in text grey that heads a group of controls ("NOTE",
// "KEY LOCK"). [GUI thread]
#pragma once

#include <imgui.h>

namespace ui {

// At the cursor, as one item; `font` is the 11 px regular face.
void section_label(ImFont& font, const char* text);

}  // namespace ui
