#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/xy.h"
#include "tessork/ui/tests/band_display_fixture.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::View;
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

// Where the display's lower labels and grid end, as drawn: the top of the frequency labels (grey
// 10 px text below the plot) and the lowest level grid line.
struct DrawnFoot {
  float frequency_top = FLT_MAX;
  float grid_bottom = 0;
};

DrawnFoot drawn_foot(PageFixture& page) {
  constexpr ImU32 kTextGrey = IM_COL32(0x8C, 0x92, 0x9C, 255);
  constexpr ImU32 kGrid = IM_COL32(0x18, 0x1A, 0x1E, 255);
  const ImDrawList& list = *ui::test::find_list(page.ui.frame.draw_data(), "##page");
  const float plot_bottom = page.layout.display.max.y - 34;
  DrawnFoot foot;
  tessork::test::TextReader reader(list, *page.ui.fonts.regular10);
  while (!reader.at_end()) {
    const std::optional<tessork::test::DrawnText> glyph = reader.next("x");
    if (glyph && glyph->colour == kTextGrey && glyph->box.min.y > plot_bottom) {
      foot.frequency_top = std::min(foot.frequency_top, glyph->box.min.y);
    }
  }
  const std::optional<ui::Rect> grid = ui::test::bounds_of_colour(list, kGrid);
  if (grid) foot.grid_bottom = grid->max.y;
  return foot;
}

// Height beyond the default window goes to the band display: its plot, the labels under it and the
// NOTE card grow with it, the rows below move down. The amount depends on the size and nothing
// else: not on the view, nor on the hint of the moment.
TEST(PageLayout, ExtraHeightGoesToTheBandDisplay) {
  struct Row {
    const char* name;
    ui::test::Xy display;
    float growth;
  };
  constexpr std::array kRows = {
      Row{"default", {1040, 650}, 0},          Row{"50 px taller", {1040, 700}, 50},
      Row{"1040 × 900", {1040, 900}, 250},     Row{"minimum", {960, 610}, 0},
      Row{"below the default", {960, 640}, 0}, Row{"large", {1600, 1000}, 350},
  };
  PageFixture reference;
  reference.ui.frame.leave();
  reference.frame();
  const DrawnFoot reference_foot = drawn_foot(reference);
  const float reference_bottom = reference.layout.display.max.y;
  for (const Row& row : kRows) {
    for (const View view : {View::Main, View::Advanced}) {
      SCOPED_TRACE(testing::Message()
                   << row.name << (view == View::Main ? ", MAIN" : ", ADVANCED"));
      PageFixture page(row.display);
      page.state.view = view;
      page.ui.frame.leave();
      page.frame();
      const tessork::PageLayout& l = page.layout;
      EXPECT_EQ(l.display.min.y, kBodyTop + 14);
      EXPECT_EQ(l.display.height(), 330 + row.growth);
      EXPECT_EQ(l.note_card.max.y, l.display_card.max.y) << "the cards stay level";
      EXPECT_EQ(l.knob_card.min.y, kKnobTop + row.growth);
      EXPECT_EQ(l.separator.min.y, kSeparatorTop + row.growth);
      EXPECT_EQ(l.hint_line.min.y, kHintTop + row.growth);

      const DrawnFoot foot = drawn_foot(page);
      const float moved = l.display.max.y - reference_bottom;
      EXPECT_FLOAT_EQ(foot.frequency_top, reference_foot.frequency_top + moved);
      // Lines lie on whole pixel rows.
      EXPECT_NEAR(foot.grid_bottom - l.display.max.y,
                  reference_foot.grid_bottom - reference_bottom - row.growth * 12 / 84, 1)
          << "the -72 dB line stays 12/84 of the taller plot above its bottom";

      // The longest hints, over the display and over a knob, leave the layout as it was.
      const ui::Rect display = l.display;
      for (const ImVec2 at : {ImVec2(display.min.x + 100, display.max.y - 100),
                              tessork::test::centre(l.knobs.knobs[0]->knob.square)}) {
        page.hover(at);
        EXPECT_NE(page.state.hint, tessork::kDefaultHint);
        EXPECT_EQ(page.layout.display.max.y, display.max.y);
        EXPECT_EQ(page.layout.hint_line.min.y, kHintTop + row.growth);
      }
    }
  }
}

}  // namespace
