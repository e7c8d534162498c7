/*
 * Checks what the page paints and in which order, straight from ImGui's buffers: the backdrop
 * gradient, the three card gradients and the grey hint text. find_gradient() turns a rectangle and
 * two colours into a vertex position, and first_drawn_index_of_vertex() turns that into a place in
 * the index buffer, which gives the drawing order. A frame has to be drawn first, as the card and
 * hint rectangles come from its layout.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/xy.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::test::PageFixture;

constexpr ImU32 kPageTop = IM_COL32(0x14, 0x15, 0x18, 255);
constexpr ImU32 kPageBottom = IM_COL32(0x0E, 0x0F, 0x11, 255);
constexpr ImU32 kCardTop = IM_COL32(0x22, 0x24, 0x29, 255);
constexpr ImU32 kCardBottom = IM_COL32(0x19, 0x1B, 0x1F, 255);

struct SizeRow {
  const char* name;
  ui::test::Xy display;
};

constexpr std::array kDisplays = {
    SizeRow{"default", {1040, 650}},
    SizeRow{"minimum", {960, 610}},
    SizeRow{"large", {1600, 1000}},
};

// The index of the first vertex of a gradient mesh over `r`, or -1.
int find_gradient(const ImDrawList& list, const ui::Rect& r, ImU32 top, ImU32 bottom) {
  const std::array<ImVec2, 4> corners = {r.min, ImVec2(r.max.x, r.min.y), r.max,
                                         ImVec2(r.min.x, r.max.y)};
  const std::array<ImU32, 4> colours = {top, top, bottom, bottom};
  // Tries each start, since a mesh may begin anywhere in the buffer; i + 3 < Size keeps the four
  // corners in range, and fewer than four vertices give -1.
  for (int i = 0; i + 3 < list.VtxBuffer.Size; ++i) {
    bool match = true;
    for (int k = 0; k < 4 && match; ++k) {
      const ImDrawVert& v = list.VtxBuffer[i + k];
      match = v.pos.x == corners[k].x && v.pos.y == corners[k].y && v.col == colours[k];
    }
    if (match) return i;
  }
  return -1;
}

// Returns a place in the index buffer, not a vertex number: triangles are painted in index order,
// so a smaller result is painted earlier. -1 means that no triangle uses the vertex.
int first_drawn_index_of_vertex(const ImDrawList& list, int vertex) {
  for (int i = 0; i < list.IdxBuffer.Size; ++i)
    if (list.IdxBuffer[i] == vertex) return i;
  return -1;
}

TEST(PageDrawing, BackgroundGradientIsDrawnFirstOverTheWholeDisplay) {
  for (const SizeRow& row : kDisplays) {
    SCOPED_TRACE(row.name);
    PageFixture page(row.display);
    page.frame();
    const ImDrawData& data = page.ui.frame.draw_data();
    ASSERT_GE(data.CmdListsCount, 1);
    const ImDrawList& first = *data.CmdLists[0];
    EXPECT_EQ(find_gradient(first, {{0, 0}, row.display}, kPageTop, kPageBottom), 0);
  }
}

TEST(PageDrawing, EachCardLiesOnItsGradientInPageOrder) {
  PageFixture page;
  page.frame();
  const ImDrawList& list = *ui::test::find_list(page.ui.frame.draw_data(), "##page");
  struct CardRow {
    const char* name;
    ui::Rect tessork::PageLayout::*card;
  };
  constexpr std::array kCards = {
      CardRow{"note", &tessork::PageLayout::note_card},
      CardRow{"display", &tessork::PageLayout::display_card},
      CardRow{"knobs", &tessork::PageLayout::knob_card},
  };
  // Below any index, so the first card may sit at 0, while a -1 for a mesh that no triangle uses
  // still fails the comparison.
  int previous = -1;
  for (const CardRow& row : kCards) {
    SCOPED_TRACE(row.name);
    const int gradient = find_gradient(list, page.layout.*row.card, kCardTop, kCardBottom);
    ASSERT_GE(gradient, 0);
    // Cards are drawn in page order.
    const int drawn = first_drawn_index_of_vertex(list, gradient);
    EXPECT_GT(drawn, previous);
    previous = drawn;
  }
}

TEST(PageDrawing, HintLineIsGreyText) {
  constexpr ImU32 kTextGrey = IM_COL32(0x8C, 0x92, 0x9C, 255);
  PageFixture page;
  page.ui.frame.leave();
  page.frame();
  const ImDrawList& list = *ui::test::find_list(page.ui.frame.draw_data(), "##page");
  // One box around all grey vertices of the page, so only its bottom edge says something about the
  // hint line: at the default size it must end between 592 and 608.
  const std::optional<ui::Rect> grey = ui::test::bounds_of_colour(list, kTextGrey);
  ASSERT_TRUE(grey.has_value());
  // The subtitle is grey too; the lowest grey ink is the hint line's.
  EXPECT_GT(grey->max.y, page.layout.hint_line.min.y);
  EXPECT_LE(grey->max.y, page.layout.hint_line.max.y);
}

}  // namespace
