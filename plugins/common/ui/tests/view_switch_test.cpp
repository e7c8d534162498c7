/*
 * Drives `ui::view_switch` through headless frames and checks its layout, selected look, clicks
 * and tooltips. Each test draws a `Switch`, which feeds the returned index back in as the current
 * view and keeps the button rectangles. Pointer positions come from those rectangles, so a test
 * draws one frame before it clicks or hovers.
 */
#include "common/ui/view_switch.h"

#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/ui_frame.h"

namespace {

using ui::Rect;
using ui::test::UiFrame;

// The percent sign in the second tooltip would come out garbled if the text were ever used as a
// format string.
constexpr std::array<ui::ViewChoice, 3> kChoices = {{
    {"FIRST", "The first view."},
    {"SECOND", "The second view, 50 % wider."},
    {"THIRD", "The third view."},
}};

constexpr ImU32 kSelectionFill = IM_COL32(0x6E, 0x06, 0x2E, 255);

// The closure from `draw` captures `this`, so a `Switch` must stay in place while its closure is
// in use.
struct Switch {
  // Without fringes the fill's vertices lie on the button's edges, so its bounds can be compared
  // for equality.
  UiFrame ui{{1040, 650}, ui::test::Antialiasing::Off};
  int current = 0;
  std::array<Rect, 3> rects{};

  fw::HeadlessFrame::Draw draw() {
    return [this] {
      ui::test::in_window([this] {
        ImGui::SetCursorScreenPos(ImVec2(40, 30));
        current = ui::view_switch(*ui.fonts.regular12, kChoices, current, rects);
      });
    };
  }
  ImVec2 centre(int i) const {
    const Rect& r = rects[static_cast<std::size_t>(i)];
    return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
  }
};

TEST(ViewSwitch, LaysTheButtonsOutOnOneLineTenPixelsApart) {
  Switch s;
  s.ui.frame.frame(s.draw());
  EXPECT_EQ(s.rects[0].min.x, 40);
  for (std::size_t i = 0; i < s.rects.size(); ++i) {
    SCOPED_TRACE(kChoices[i].label);
    EXPECT_EQ(s.rects[i].min.y, 30);
    EXPECT_EQ(s.rects[i].height(), 24);  // 12 px text
    if (i > 0) {
      // The gap is `ItemSpacing.x` from `apply_theme`, which `SameLine` puts between items.
      EXPECT_EQ(s.rects[i].min.x, s.rects[i - 1].max.x + 10);
    }
  }
}

TEST(ViewSwitch, ShowsOnlyTheCurrentChoiceAsSelected) {
  for (int current = 0; current < 3; ++current) {
    SCOPED_TRACE(current);
    // A new context for each choice keeps state of the previous round out of this one.
    Switch s;
    s.current = current;
    s.ui.frame.leave();
    s.ui.frame.frame(s.draw());
    const ImDrawList& list = *ui::test::find_list(s.ui.frame.draw_data(), "##test");
    const std::optional<Rect> selected = ui::test::bounds_of_colour(list, kSelectionFill);
    ASSERT_TRUE(selected.has_value());
    const Rect& expected = s.rects[static_cast<std::size_t>(current)];
    // The buttons share one row, so the horizontal extent alone tells which one is filled; a
    // second filled button would widen the bounds.
    EXPECT_EQ(selected->min.x, expected.min.x);
    EXPECT_EQ(selected->max.x, expected.max.x);
  }
}

TEST(ViewSwitch, AClickChoosesThatView) {
  struct ClickRow {
    int click;
    int expected;
  };
  // From the first view: elsewhere, back, and onto the view already shown.
  constexpr std::array kClicks = {ClickRow{2, 2}, ClickRow{1, 1}, ClickRow{1, 1}, ClickRow{0, 0}};
  Switch s;
  s.ui.frame.frame(s.draw());
  // The rows build on each other: the current view goes 0, 2, 1, 1, 0.
  for (const ClickRow& row : kClicks) {
    SCOPED_TRACE(row.click);
    s.ui.frame.click(s.centre(row.click), s.draw());
    EXPECT_EQ(s.current, row.expected);
  }
}

TEST(ViewSwitch, HoveringAChoiceShowsItsTooltip) {
  Switch s;
  s.ui.frame.frame(s.draw());
  // Tooltips are drawn in the default font, not in the 12 px font of the buttons.
  const ImFont& font = *s.ui.fonts.regular16;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kChoices[static_cast<std::size_t>(i)].label);
    s.ui.frame.move(s.centre(i));
    // A tooltip sizes itself in its first frame and shows from the second.
    s.ui.frame.frame(s.draw());
    s.ui.frame.frame(s.draw());
    const ImDrawList* tooltip = ui::test::find_list(s.ui.frame.draw_data(), "##Tooltip");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(ui::test::drawn_glyphs(*tooltip, font),
              ui::test::visible_glyphs(font, kChoices[static_cast<std::size_t>(i)].tooltip));
    EXPECT_EQ(s.current, 0);  // hovering chooses nothing
  }
  s.ui.frame.leave();
  s.ui.frame.frame(s.draw());
  EXPECT_EQ(ui::test::find_list(s.ui.frame.draw_data(), "##Tooltip"), nullptr);
}

}  // namespace
