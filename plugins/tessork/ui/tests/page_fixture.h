// The page in a windowless context set up as the editor sets it up, with its Settings copy and
// UiState, and the layout of the last frame. [test thread]
#pragma once

#include "common/ui/tests/ui_frame.h"
#include "tessork/core/settings.h"
#include "tessork/ui/page.h"

namespace tessork::test {

struct PageFixture {
  explicit PageFixture(ImVec2 display = {1040, 650}) : ui(display) {}

  fw::HeadlessFrame::Draw draw() {
    return [this] { layout = draw_page(ui.fonts, settings, state); };
  }
  void frame() { ui.frame.frame(draw()); }
  void click(ImVec2 at) { ui.frame.click(at, draw()); }
  // Moves the pointer and runs the two frames a tooltip needs to show.
  void hover(ImVec2 at) {
    ui.frame.move(at);
    frame();
    frame();
  }

  ui::test::UiFrame ui;
  Settings settings;
  UiState state;
  PageLayout layout{};
};

inline ImVec2 centre(const ui::Rect& r) {
  return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
}

}  // namespace tessork::test
