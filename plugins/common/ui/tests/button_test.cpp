/*
 * Checks the button in headless frames: fill, border and growth per state, size, label, and
 * activation by pointer and keys. A test sets the input, draws the button through a lambda, then
 * reads the item rectangle, the vertices in the "##test" draw list or the number of times the
 * button returned true. Tests that send input build a new UiFrame for each table row, so focus or
 * a held button cannot carry over from one row to the next.
 */
#include "common/ui/button.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/ui_frame.h"
#include "common/ui/tests/xy.h"

namespace {

using ui::Rect;
using ui::test::UiFrame;

constexpr ui::test::Xy kAt = {100, 100};

// Palette values written out again, so a wrong palette entry fails here.
constexpr ImU32 kIdleFill = IM_COL32(0x23, 0x26, 0x2B, 255);
constexpr ImU32 kIdleBorder = IM_COL32(0x2C, 0x2F, 0x35, 255);
constexpr ImU32 kHoveredFill = IM_COL32(0x2D, 0x30, 0x36, 255);
constexpr ImU32 kHoveredBorder = IM_COL32(0x4E, 0x52, 0x5A, 255);
constexpr ImU32 kPressedFill = IM_COL32(0x3A, 0x12, 0x22, 255);
constexpr ImU32 kPink = IM_COL32(0xFF, 0x01, 0x60, 255);
constexpr ImU32 kSelectionFill = IM_COL32(0x6E, 0x06, 0x2E, 255);

enum class Pointer { Away, Over, Held };

struct LookRow {
  const char* name;
  Pointer pointer;
  bool selected;
  ImU32 fill;
  ImU32 border;
  // Pixels by which the drawn box reaches past the item rectangle on each side.
  float grow;
};

constexpr std::array kLooks = {
    LookRow{"idle", Pointer::Away, false, kIdleFill, kIdleBorder, 0},
    LookRow{"hovered", Pointer::Over, false, kHoveredFill, kHoveredBorder, 1},
    LookRow{"pressed", Pointer::Held, false, kPressedFill, kPink, 1},
    LookRow{"selected", Pointer::Away, true, kSelectionFill, kPink, 0},
    LookRow{"selected hovered", Pointer::Over, true, kSelectionFill, kPink, 1},
    LookRow{"selected pressed", Pointer::Held, true, kSelectionFill, kPink, 1},
};

// Rounded corners are float arcs: their vertices land within this of the pixel grid.
constexpr float kGrid = 0.02f;

// A failed ASSERT_TRUE leaves only this helper: the optional is not dereferenced, and the caller
// still goes on to its next check.
void expect_rect(const std::optional<Rect>& actual, const Rect& expected, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(actual.has_value());
  EXPECT_NEAR(actual->min.x, expected.min.x, kGrid);
  EXPECT_NEAR(actual->min.y, expected.min.y, kGrid);
  EXPECT_NEAR(actual->max.x, expected.max.x, kGrid);
  EXPECT_NEAR(actual->max.y, expected.max.y, kGrid);
}

TEST(Button, EachStateHasItsFillBorderAndGrow) {
  for (const LookRow& row : kLooks) {
    SCOPED_TRACE(row.name);
    // With antialiasing ImGui pulls a shape's solid vertices inward and adds a transparent fringe,
    // so a search for the exact colour would miss the true edge.
    UiFrame ui({1040, 650}, ui::test::Antialiasing::Off);
    Rect item{};
    const auto draw = [&] {
      ui::test::in_window([&] {
        ImGui::SetCursorScreenPos(kAt);
        ui::button("BYPASS", *ui.fonts.regular13, row.selected);
        item = ui::last_item_rect();
      });
    };
    // The first frame lets ImGui learn of the window and the pointer over it; a press set after
    // that lands on the button in the second frame, which is the one examined.
    ui.frame.move(row.pointer == Pointer::Away ? ImVec2(10, 10) : ImVec2(kAt.x + 5, kAt.y + 5));
    ui.frame.frame(draw);
    if (row.pointer == Pointer::Held) ui.frame.press();
    ui.frame.frame(draw);

    const ImDrawList& list = *ui::test::find_list(ui.frame.draw_data(), "##test");
    // Fill and border must share these bounds. For a 25 px tall item at y 100, a grow of 1 gives
    // 99 to 126, while the item itself still ends at 125.
    const Rect grown{{item.min.x - row.grow, item.min.y - row.grow},
                     {item.max.x + row.grow, item.max.y + row.grow}};
    expect_rect(ui::test::bounds_of_colour(list, row.fill), grown, "fill");
    expect_rect(ui::test::bounds_of_colour(list, row.border), grown, "border");
  }
}

struct SizeRow {
  const char* name;
  // A pointer to member lets the constexpr table name a font that exists only once a UiFrame has
  // been built.
  ImFont* ui::Fonts::*font;
  const char* label;
  float height;
};

// A line of text is exactly the font size tall, plus 6 px of padding above and below.
constexpr std::array kSizes = {
    SizeRow{"view switch", &ui::Fonts::regular12, "ADVANCED", 24},
    SizeRow{"toggle", &ui::Fonts::regular13, "BYPASS", 25},
    SizeRow{"body", &ui::Fonts::regular16, "MAIN", 28},
};

TEST(Button, IsItsLabelPlusTwelveBySixPaddingOnWholePixels) {
  UiFrame ui;
  for (const SizeRow& row : kSizes) {
    SCOPED_TRACE(row.name);
    ImFont& font = *(ui.fonts.*row.font);
    Rect item{};
    ui.frame.frame([&] {
      ui::test::in_window([&] {
        ui::button(row.label, font);
        item = ui::last_item_rect();
      });
    });
    // The width rounds up before the padding is added: a label 47.3 px wide gives 48 + 24 = 72.
    const float text = font.CalcTextSizeA(font.FontSize, FLT_MAX, 0, row.label).x;
    EXPECT_EQ(item.height(), row.height);
    EXPECT_EQ(item.width(), std::ceil(text) + 24);
  }
}

TEST(Button, DrawsItsLabelCentredWithoutTheIdSuffix) {
  UiFrame ui;
  // None of the palette colours above, so the label's vertices can be told from fill and border by
  // colour alone.
  constexpr ImU32 kLabel = IM_COL32(1, 2, 3, 255);
  ImFont& font = *ui.fonts.regular12;
  Rect item{};
  ui.frame.frame([&] {
    ui::test::in_window([&] {
      ImGui::SetCursorScreenPos(kAt);
      // The explicit size replaces the one worked out from the label, leaving room that shows
      // whether the text is centred.
      ui::button("CLASSIC##preset", font, false, kLabel, ImVec2(120, 40));
      item = ui::last_item_rect();
    });
  });
  const ImDrawList& list = *ui::test::find_list(ui.frame.draw_data(), "##test");
  EXPECT_EQ(ui::test::drawn_glyphs(list, font), ui::test::visible_glyphs(font, "CLASSIC"));
  EXPECT_EQ(item.width(), 120);
  EXPECT_EQ(item.height(), 40);
  const std::optional<Rect> ink = ui::test::bounds_of_colour(list, kLabel);
  ASSERT_TRUE(ink.has_value());
  // The ink of "CLASSIC" is its advance minus side bearings: centred to within a pixel.
  EXPECT_NEAR((ink->min.x + ink->max.x) / 2, (item.min.x + item.max.x) / 2, 1.0f);
}

TEST(Button, ReportsAClickOnlyWhenPressedAndReleasedOnIt) {
  struct ClickRow {
    const char* name;
    ui::test::Xy at;
    int clicks;
  };
  constexpr std::array kClicks = {
      ClickRow{"on it", {kAt.x + 10, kAt.y + 10}, 1},
      ClickRow{"beside it", {kAt.x - 20, kAt.y + 10}, 0},
  };
  for (const ClickRow& row : kClicks) {
    SCOPED_TRACE(row.name);
    UiFrame ui;
    // Counts over every frame that click() draws, so a click reported twice fails as surely as one
    // that is missed.
    int clicks = 0;
    ui.frame.click(row.at, [&] {
      ui::test::in_window([&] {
        ImGui::SetCursorScreenPos(kAt);
        if (ui::button("MAIN", *ui.fonts.regular12)) ++clicks;
      });
    });
    EXPECT_EQ(clicks, row.clicks);
  }
}

// ImGui's keyboard activation of a focused control, which the page has without ImGui's keyboard
// navigation. A click focuses the button; a click on no control takes the focus away.
TEST(Button, SpaceOrEnterActivatesItWhileFocused) {
  struct KeyRow {
    const char* name;
    bool focused;
    int key;
    int frames_held;
    int clicks;
  };
  constexpr std::array kKeys = {
      KeyRow{"Space", true, ImGuiKey_Space, 1, 1},
      KeyRow{"Enter", true, ImGuiKey_Enter, 1, 1},
      KeyRow{"keypad Enter", true, ImGuiKey_KeyPadEnter, 1, 1},
      KeyRow{"Space held past the key repeat delay", true, ImGuiKey_Space, 40, 1},
      KeyRow{"Escape", true, ImGuiKey_Escape, 1, 0},
      KeyRow{"a letter", true, 'a', 1, 0},
      KeyRow{"Space after a click off every control", false, ImGuiKey_Space, 1, 0},
  };
  for (const KeyRow& row : kKeys) {
    SCOPED_TRACE(row.name);
    UiFrame ui;
    int clicks = 0;
    const auto draw = [&] {
      ui::test::in_window([&] {
        ImGui::SetCursorScreenPos(kAt);
        if (ui::button("BYPASS", *ui.fonts.regular13)) ++clicks;
      });
    };
    ui.frame.click({kAt.x + 10, kAt.y + 10}, draw);
    // This click at (400, 400) lies off the button and takes the focus away before the key goes
    // down.
    if (!row.focused) ui.frame.click({kAt.x + 300, kAt.y + 300}, draw);
    // The focusing click has counted as an activation itself; from here on only the key can add to
    // the count.
    clicks = 0;
    ui.frame.key_down(row.key);
    // The row held for 40 frames still expects 1, so a held key must not activate the button
    // again.
    for (int i = 0; i < row.frames_held; ++i) ui.frame.frame(draw);
    ui.frame.key_up(row.key);
    // The frame after the release is counted too, so an extra activation on key up would show.
    ui.frame.frame(draw);
    EXPECT_EQ(clicks, row.clicks);
  }
}

}  // namespace
