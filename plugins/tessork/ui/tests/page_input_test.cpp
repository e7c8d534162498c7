/*
 * Feeds mouse input to the page and checks what reaches its settings, state, tooltips and drawing:
 * view switch, bypass, held buttons and the hint line. Tests that click or hover first draw a
 * frame to learn where the controls are, then act and read the result from the frames that follow.
 * Where a loop runs on a single fixture, state carries over from row to row, so the order of the
 * rows is part of the check.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/draw_list_probe.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::View;
using tessork::test::centre;
using tessork::test::PageFixture;

TEST(PageInput, ViewButtonsSwitchTheView) {
  struct ClickRow {
    int button;  // 0 MAIN, 1 ADVANCED
    View expected;
  };
  // Each button is clicked twice in a row: the second click must keep the view, not toggle it.
  constexpr std::array kClicks = {ClickRow{1, View::Advanced}, ClickRow{1, View::Advanced},
                                  ClickRow{0, View::Main}, ClickRow{0, View::Main}};
  PageFixture page;
  page.frame();
  ASSERT_EQ(page.state.view, View::Main);
  for (const ClickRow& row : kClicks) {
    SCOPED_TRACE(row.button);
    page.click(centre(page.layout.header.view_buttons[static_cast<std::size_t>(row.button)]));
    EXPECT_EQ(page.state.view, row.expected);
  }
}

TEST(PageInput, HeaderButtonsExplainThemselvesInTooltipsNotTheHintLine) {
  struct Row {
    const char* name;
    int view_button;  // -1 for BYPASS
    const char* tooltip;
  };
  constexpr std::array kRows = {
      Row{"MAIN", 0, "The controls that matter for a first result."},
      Row{"ADVANCED", 1, "Every control, for fine tuning."},
      Row{"BYPASS", -1, "Crossfade to the delayed dry signal."},
  };
  PageFixture page;
  page.frame();
  const ImFont& font = *page.ui.fonts.regular16;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const tessork::HeaderLayout& h = page.layout.header;
    page.hover(centre(row.view_button < 0
                          ? h.bypass
                          : h.view_buttons[static_cast<std::size_t>(row.view_button)]));
    // A tooltip is a window with its own draw list, apart from "##page"; hover() has already run
    // the frames it needs to appear.
    const ImDrawList* tooltip = ui::test::find_list(page.ui.frame.draw_data(), "##Tooltip");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(ui::test::drawn_glyphs(*tooltip, font), ui::test::visible_glyphs(font, row.tooltip));
    EXPECT_EQ(page.state.hint, tessork::kDefaultHint);
  }
}

TEST(PageInput, BypassClickInvertsBypass) {
  PageFixture page;
  page.frame();
  // The setting starts off and carries over, so three clicks give on, off, on.
  for (const bool expected : {true, false, true}) {
    SCOPED_TRACE(expected);
    page.click(centre(page.layout.header.bypass));
    EXPECT_EQ(page.settings.bypass, expected);
  }
}

TEST(PageInput, BypassShowsSelectedWhileOn) {
  constexpr ImU32 kSelectionFill = IM_COL32(0x6E, 0x06, 0x2E, 255);
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    PageFixture page;
    page.settings.bypass = on;
    page.ui.frame.leave();
    page.frame();
    const ImDrawList& list = *ui::test::find_list(page.ui.frame.draw_data(), "##page");
    // One box around everything in the selection colour. BYPASS sits at the right end of the
    // header, so the box reaches its left edge only when BYPASS is lit as well.
    const std::optional<ui::Rect> selected = ui::test::bounds_of_colour(list, kSelectionFill);
    // MAIN is the current view and shows selected too; BYPASS adds its own rectangle.
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->max.x >= page.layout.header.bypass.min.x, on);
  }
}

TEST(PageInput, PointerDownFollowsTheButtons) {
  struct Row {
    const char* name;
    int button;  // -1: none held
    bool expected;
  };
  constexpr std::array kRows = {
      Row{"none", -1, false},
      Row{"primary", 0, true},
      Row{"secondary", 1, true},
      Row{"released", -1, false},
  };
  PageFixture page;
  page.ui.frame.move(ImVec2(500, 300));
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Held buttons carry over from the row before, so all three are let go first; the last row
    // then sees the secondary button come up.
    for (int b = 0; b < 3; ++b) page.ui.frame.release(b);
    if (row.button >= 0) page.ui.frame.press(row.button);
    page.frame();
    EXPECT_EQ(page.state.pointer_down, row.expected);
  }
}

TEST(PageInput, EveryFrameStartsWithTheDefaultHint) {
  PageFixture page;
  const ImFont& font = *page.ui.fonts.regular16;
  for (const char* previous : {"A hint left from the last frame.", "", "0 % is a clean sum."}) {
    SCOPED_TRACE(previous);
    // Written before the frame, so the default hint can only be there afterwards if the frame
    // itself put it back.
    page.state.hint = previous;
    page.ui.frame.leave();
    page.frame();
    EXPECT_EQ(page.state.hint, tessork::kDefaultHint);
    const ImDrawList& list = *ui::test::find_list(page.ui.frame.draw_data(), "##page");
    // The value fields share the hint line's font; the hint line is drawn last.
    EXPECT_TRUE(ui::test::drawn_glyphs(list, font)
                    .ends_with(ui::test::visible_glyphs(font, tessork::kDefaultHint)));
  }
}

}  // namespace
