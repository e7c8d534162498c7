#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/xy.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::test::PageFixture;

struct SizeRow {
  const char* name;
  ui::test::Xy display;
};

// The default window and the smallest one the editor allows.
constexpr std::array kDisplays = {
    SizeRow{"default", {1040, 650}},
    SizeRow{"minimum", {960, 610}},
};

// Vertical anchors, from the top: 8 px margin, 2 px space, the 26 px header row (as tall as its
// title and accent bar), 8 px item spacing and 6 px space, the body cards (330 + 2 · 14), again
// 8 + 6, the knob card (120 + 2 · 14), 8 px, the 6 px separator, 8 px, the hint line.
constexpr float kHeaderTop = 10;
constexpr float kBodyTop = 50;
constexpr float kKnobTop = 422;
constexpr float kSeparatorTop = 578;
constexpr float kHintTop = 592;

// At 610 px the rows above push the hint line 6 px into the bottom margin: it must still show
// whole, not cut by the window's clip rectangle.
TEST(PageLayout, HintLineIsNotClippedAtTheMinimumSize) {
  constexpr ImU32 kTextGrey = IM_COL32(0x8C, 0x92, 0x9C, 255);
  PageFixture page({960, 610});
  page.ui.frame.leave();
  page.frame();
  const ImDrawList& list = *ui::test::find_list(page.ui.frame.draw_data(), "##page");
  const int last_ink = ui::test::last_vertex_of(list, kTextGrey);
  ASSERT_GE(last_ink, 0);
  const std::optional<ImVec4> clip =
      ui::test::clip_rect_of_vertex(list, static_cast<unsigned>(last_ink));
  ASSERT_TRUE(clip.has_value());
  EXPECT_GE(clip->w, page.layout.hint_line.max.y);
}

TEST(PageLayout, HeaderRowAnchors) {
  for (const SizeRow& row : kDisplays) {
    SCOPED_TRACE(row.name);
    PageFixture page(row.display);
    page.ui.frame.leave();
    page.frame();
    const tessork::HeaderLayout& h = page.layout.header;

    EXPECT_EQ(h.row.min.x, 8);
    EXPECT_EQ(h.row.min.y, kHeaderTop);
    EXPECT_EQ(h.row.max.x, row.display.x - 8);
    EXPECT_EQ(h.row.height(), 26);

    EXPECT_EQ(h.accent_bar.min.x, 8);
    EXPECT_EQ(h.accent_bar.min.y, kHeaderTop);
    EXPECT_EQ(h.accent_bar.width(), 4);
    EXPECT_EQ(h.accent_bar.height(), 26);

    EXPECT_EQ(h.title.min.x, h.accent_bar.max.x + 10);
    EXPECT_EQ(h.title.min.y, kHeaderTop);
    EXPECT_EQ(h.title.height(), 26);

    // 12 px text centred in 26 px.
    EXPECT_EQ(h.subtitle.min.x, h.title.max.x + 10);
    EXPECT_EQ(h.subtitle.min.y, kHeaderTop + 7);
    EXPECT_EQ(h.subtitle.height(), 12);

    // 14 px of space on top of the item spacing; 24 px buttons centred in 26 px.
    EXPECT_EQ(h.view_buttons[0].min.x, h.subtitle.max.x + 10 + 14);
    EXPECT_EQ(h.view_buttons[1].min.x, h.view_buttons[0].max.x + 10);
    for (const ui::Rect& b : h.view_buttons) {
      EXPECT_EQ(b.min.y, kHeaderTop + 1);
      EXPECT_EQ(b.height(), 24);
    }

    // BYPASS at the right end, inside the 8 px margin, a 25 px button; the separator left of it.
    EXPECT_EQ(h.bypass.max.x, row.display.x - 8);
    EXPECT_EQ(h.bypass.min.y, kHeaderTop);
    EXPECT_EQ(h.bypass.height(), 25);
    EXPECT_EQ(h.separator.max.x, h.bypass.min.x - 10);
    EXPECT_EQ(h.separator.width(), 6);
    EXPECT_EQ(h.separator.min.y, kHeaderTop);
    EXPECT_EQ(h.separator.height(), 26);
    EXPECT_LT(h.view_buttons[1].max.x, h.separator.min.x);
  }
}

TEST(PageLayout, CardsSeparatorAndHintLineAnchors) {
  for (const SizeRow& row : kDisplays) {
    SCOPED_TRACE(row.name);
    PageFixture page(row.display);
    page.ui.frame.leave();
    page.frame();
    const tessork::PageLayout& l = page.layout;
    const float right = row.display.x - 8;

    EXPECT_EQ(l.note_card.min.x, 8);
    EXPECT_EQ(l.note_card.min.y, kBodyTop);
    EXPECT_EQ(l.note_card.width(), 210 + 28);
    EXPECT_EQ(l.note_card.height(), 330 + 28);

    // 4 px of space on top of the item spacing, then the rest of the row.
    EXPECT_EQ(l.display_card.min.x, l.note_card.max.x + 10 + 4);
    EXPECT_EQ(l.display_card.min.y, kBodyTop);
    EXPECT_EQ(l.display_card.max.x, right);
    EXPECT_EQ(l.display_card.height(), 330 + 28);

    EXPECT_EQ(l.knob_card.min.x, 8);
    EXPECT_EQ(l.knob_card.min.y, kKnobTop);
    EXPECT_EQ(l.knob_card.max.x, right);
    EXPECT_EQ(l.knob_card.height(), 120 + 28);

    EXPECT_EQ(l.separator.min.x, 8);
    EXPECT_EQ(l.separator.min.y, kSeparatorTop);
    EXPECT_EQ(l.separator.max.x, right);
    EXPECT_EQ(l.separator.height(), 6);

    EXPECT_EQ(l.hint_line.min.x, 8);
    EXPECT_EQ(l.hint_line.min.y, kHintTop);
    EXPECT_EQ(l.hint_line.height(), 16);  // the default hint fits on one line
    EXPECT_LE(l.hint_line.max.y, row.display.y);
  }
}

}  // namespace
