// The editor's theme: ImGui's dark style with the palette's fills, borders and spacing. Per-state
// borders, the 1 px grow and the selected look have no ImGui style entry; the custom button draws
// them (button.h). [GUI thread]
#pragma once

#include <imgui.h>

namespace ui {

void apply_theme(ImGuiStyle& style);

}  // namespace ui
