/*
 * Checks the size, layout behaviour and painting order of a card, a padded panel drawn around
 * whatever is placed while it is open. draw_card runs one frame holding a card, optional content
 * and two probe items, and returns their rectangles. The size test compares those rectangles, and
 * the drawing test goes on to inspect the vertices and draw order that the same frame left in the
 * window's draw list.
 */
#include "tessork/ui/card.h"

#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/ui_frame.h"
#include "common/ui/tests/xy.h"

namespace {

using ui::Rect;

constexpr ui::test::Xy kAt = {20, 30};
constexpr ImU32 kCardTop = IM_COL32(0x22, 0x24, 0x29, 255);
constexpr ImU32 kCardBottom = IM_COL32(0x19, 0x1B, 0x1F, 255);
constexpr ImU32 kOutline = IM_COL32(0x2C, 0x2F, 0x35, 255);
constexpr ImU32 kHighlight = IM_COL32(255, 255, 255, 16);
// A colour unlike those of the card's own shapes, so that the probes can pick the content out of
// the draw list.
constexpr ImU32 kContent = IM_COL32(1, 2, 3, 255);

struct SizeRow {
  const char* name;
  ui::test::Xy min_content;
  ui::test::Xy content;
  ui::test::Xy outer;  // the larger of the two, plus 14 on every side
};

// Width and height grow independently: content 300 x 50 with a minimum of 210 x 330 gives 300 + 28
// by 330 + 28.
constexpr std::array kSizes = {
    SizeRow{"empty", {210, 330}, {0, 0}, {238, 358}},
    SizeRow{"smaller content", {210, 330}, {100, 50}, {238, 358}},
    SizeRow{"wider content", {210, 330}, {300, 50}, {328, 358}},
    SizeRow{"taller content", {210, 120}, {150, 200}, {238, 228}},
};

struct Drawn {
  Rect outer{};
  Rect content{};
  Rect next{};    // an item placed after the card
  Rect beside{};  // an item placed on the card's line
};

// Everything between the Card's construction and end() counts as its content. The probe items must
// come after end(), because they measure where the layout continues once the card is closed.
Drawn draw_card(ui::test::UiFrame& ui, ImVec2 min_content, ImVec2 content) {
  Drawn d;
  ui.frame.frame([&] {
    ui::test::in_window([&] {
      ImGui::SetCursorScreenPos(kAt);
      tessork::Card card(min_content);
      // A zero width means an empty card: no item is submitted, and d.content keeps its default
      // rectangle.
      if (content.x > 0) {
        ImGui::Dummy(content);
        d.content = ui::last_item_rect();
        ImGui::GetWindowDrawList()->AddRectFilled(d.content.min, d.content.max, kContent);
      }
      d.outer = card.end();
      ImGui::SameLine();
      ImGui::Dummy(ImVec2(5, 5));
      d.beside = ui::last_item_rect();
      // Only x is set back to the card's left edge. The y is the one ImGui reached after the
      // shared line, so it still shows how far the card pushed the layout down.
      ImGui::SetCursorScreenPos(ImVec2(kAt.x, ImGui::GetCursorScreenPos().y));
      ImGui::Dummy(ImVec2(5, 5));
      d.next = ui::last_item_rect();
    });
  });
  return d;
}

TEST(Card, IsItsContentOrMinimumPlusFourteenOnEverySide) {
  ui::test::UiFrame ui;
  for (const SizeRow& row : kSizes) {
    SCOPED_TRACE(row.name);
    // The same UiFrame serves every row, so a size carried over from the previous card would show
    // up here.
    const Drawn d = draw_card(ui, row.min_content, row.content);
    EXPECT_EQ(d.outer.min.x, kAt.x);
    EXPECT_EQ(d.outer.min.y, kAt.y);
    EXPECT_EQ(d.outer.width(), row.outer.x);
    EXPECT_EQ(d.outer.height(), row.outer.y);
    if (row.content.x > 0) {
      EXPECT_EQ(d.content.min.x, kAt.x + 14);
      EXPECT_EQ(d.content.min.y, kAt.y + 14);
    }
    // The card is one item: the layout continues beside it and below it.
    EXPECT_EQ(d.beside.min.x, d.outer.max.x + 10);
    // The 10 and 8 px gaps are the spacing ImGui puts between items, not part of the card's own
    // padding.
    EXPECT_EQ(d.beside.min.y, d.outer.min.y);
    EXPECT_EQ(d.next.min.y, d.outer.max.y + 8);
  }
}

// Searches in the order vertices were written, which can differ from the order they are drawn.
// Returns -1 if the colour is absent, so check the result before using it as an index.
int first_vertex_of(const ImDrawList& list, ImU32 colour) {
  for (int i = 0; i < list.VtxBuffer.Size; ++i)
    if (list.VtxBuffer[i].col == colour) return i;
  return -1;
}

// Shapes built from float maths (arcs, line normals) land within this of the pixel grid.
constexpr float kGrid = 0.02f;

TEST(Card, DrawsTheGradientUnderTheContentAndTheOutlineOverIt) {
  // Antialiasing is off so that the bounds measured below are those of the plain shapes. The card
  // is its 100 x 40 minimum plus padding, 128 x 68, covering x 20 to 148 and y 30 to 98.
  ui::test::UiFrame ui({1040, 650}, ui::test::Antialiasing::Off);
  const Drawn d = draw_card(ui, {100, 40}, {60, 20});
  const ImDrawList& list = *ui::test::find_list(ui.frame.draw_data(), "##test");

  // In drawing order, not in the order the vertices were written.
  const int gradient_drawn = ui::test::first_drawn_index(list, kCardTop);
  const int content_drawn = ui::test::first_drawn_index(list, kContent);
  const int outline_drawn = ui::test::first_drawn_index(list, kOutline);
  ASSERT_GE(gradient_drawn, 0);
  ASSERT_GE(content_drawn, 0);
  EXPECT_LT(gradient_drawn, content_drawn);
  // Since content_drawn is known to be at least 0, a negative index for the outline fails here as
  // well.
  EXPECT_GT(outline_drawn, content_drawn);

  const int gradient = first_vertex_of(list, kCardTop);
  ASSERT_GE(gradient, 0);

  // Clockwise from the top left, matching the order of the gradient's four consecutive vertices.
  // The first two carry the top colour and the last two the bottom one.
  const std::array<ImVec2, 4> corners = {d.outer.min, ImVec2(d.outer.max.x, d.outer.min.y),
                                         d.outer.max, ImVec2(d.outer.min.x, d.outer.max.y)};
  const std::array<ImU32, 4> colours = {kCardTop, kCardTop, kCardBottom, kCardBottom};
  for (int i = 0; i < 4; ++i) {
    const ImDrawVert& v = list.VtxBuffer[gradient + i];
    EXPECT_EQ(v.pos.x, corners[i].x) << "corner " << i;
    EXPECT_EQ(v.pos.y, corners[i].y) << "corner " << i;
    EXPECT_EQ(v.col, colours[i]) << "corner " << i;
  }

  // The outline stays inside the outer rectangle; the highlight is the second pixel row, from
  // the second to the second-last pixel column.
  const std::optional<Rect> outline_box = ui::test::bounds_of_colour(list, kOutline);
  ASSERT_TRUE(outline_box.has_value());
  EXPECT_NEAR(outline_box->min.x, d.outer.min.x, kGrid);
  EXPECT_NEAR(outline_box->min.y, d.outer.min.y, kGrid);
  EXPECT_NEAR(outline_box->max.x, d.outer.max.x, kGrid);
  EXPECT_NEAR(outline_box->max.y, d.outer.max.y, kGrid);
  const std::optional<Rect> highlight = ui::test::bounds_of_colour(list, kHighlight);
  ASSERT_TRUE(highlight.has_value());
  EXPECT_NEAR(highlight->min.y, d.outer.min.y + 1, kGrid);
  EXPECT_NEAR(highlight->max.y, d.outer.min.y + 2, kGrid);
  // The ends are only bracketed to within a pixel: the left one must lie strictly between 21 and
  // 22, the right one between 147 and 148.
  EXPECT_GT(highlight->min.x, d.outer.min.x + 1);
  EXPECT_LT(highlight->min.x, d.outer.min.x + 2);
  EXPECT_GT(highlight->max.x, d.outer.max.x - 1);
  EXPECT_LT(highlight->max.x, d.outer.max.x);
}

}  // namespace
