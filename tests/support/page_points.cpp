/*
 * Draws the page once in a windowless frame to learn where its controls land, and turns their
 * rectangles into points a test can click.
 */
#include "tests/support/page_points.h"

#include <optional>

#include "common/ui/fonts.h"
#include "common/ui/theme.h"
#include "framework/editor/headless_frame.h"

namespace tessork_test {

tessork::PageLayout layout_at(ImVec2 size) {
  // Filled by the frame's setup callback and read by the draw below, so it has to outlive the
  // frame.
  std::optional<ui::Fonts> fonts;
  fw::HeadlessFrame frame(
      [&](ImGuiIO& io) {
        fonts = ui::add_fonts(*io.Fonts);
        ui::apply_theme(ImGui::GetStyle());
      },
      size);
  tessork::Settings settings;
  tessork::UiState state;
  tessork::PageLayout layout{};
  frame.frame([&] { layout = tessork::draw_page(*fonts, settings, state); });
  return layout;
}

ImVec2 centre(const ui::Rect& r) {
  return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
}

std::pair<int, int> fill_point(const ui::Rect& r) {
  return {static_cast<int>(r.min.x) + 4, static_cast<int>(centre(r).y)};
}

}  // namespace tessork_test
