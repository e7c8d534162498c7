// A windowless ImGui context set up as an editor opening sets it up: the embedded fonts, Regular
// 16 as the default, the theme. [test thread]
#pragma once

#include <imgui.h>

#include "common/ui/fonts.h"
#include "framework/editor/headless_frame.h"

namespace ui::test {

// Off gives meshes without anti-aliasing fringes, whose vertices lie exactly on the shapes.
enum class Antialiasing { On, Off };

class UiFrame {
 public:
  explicit UiFrame(ImVec2 display = {1040, 650}, Antialiasing antialiasing = Antialiasing::On);

  Fonts fonts{};
  fw::HeadlessFrame frame;
};

// Runs `draw` inside a borderless, transparent window over the whole display, as a page does.
void in_window(const fw::HeadlessFrame::Draw& draw);

}  // namespace ui::test
