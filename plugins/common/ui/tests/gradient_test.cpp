/*
 * Checks the four vertices and six indices that gradient_rect appends to a draw list: top colour
 * on the upper corners, bottom colour on the lower ones. It draws into the foreground list, which
 * needs no window. Alpha must come through unchanged, as the row fading from 200 to 0 shows.
 */
#include "common/ui/gradient.h"

#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/ui_frame.h"
#include "common/ui/tests/xy.h"

namespace {

struct GradientRow {
  const char* name;
  ui::test::Xy min;
  ui::test::Xy max;
  ImU32 top;
  ImU32 bottom;
};

constexpr std::array kGradients = {
    GradientRow{"page",
                {0, 0},
                {1040, 650},
                IM_COL32(0x14, 0x15, 0x18, 255),
                IM_COL32(0x0E, 0x0F, 0x11, 255)},
    GradientRow{"card",
                {8.5f, 50},
                {246, 408},
                IM_COL32(0x22, 0x24, 0x29, 255),
                IM_COL32(0x19, 0x1B, 0x1F, 255)},
    GradientRow{"fading", {100, 20}, {101, 21}, IM_COL32(255, 1, 96, 200), IM_COL32(255, 1, 96, 0)},
};

TEST(GradientRect, WritesCornersTopLeftClockwiseAndTwoTriangles) {
  ui::test::UiFrame ui;
  for (const GradientRow& row : kGradients) {
    SCOPED_TRACE(row.name);
    int base = 0;
    const ImDrawList* list = nullptr;
    ui.frame.frame([&] {
      ImDrawList& dl = *ImGui::GetForegroundDrawList();
      // Makes `base` greater than zero, so indices written without the list's vertex offset would
      // fail.
      dl.AddRectFilled(ImVec2(0, 0), ImVec2(4, 4), IM_COL32_WHITE);  // something before it
      base = dl.VtxBuffer.Size;
      ui::gradient_rect(dl, row.min, row.max, row.top, row.bottom);
      list = &dl;
    });
    ASSERT_EQ(list->VtxBuffer.Size, base + 4);
    struct Corner {
      ImVec2 pos;
      ImU32 col;
    };
    // Clockwise from the top left, the order in which the vertices must be stored.
    const std::array<Corner, 4> corners = {{{row.min, row.top},
                                            {{row.max.x, row.min.y}, row.top},
                                            {row.max, row.bottom},
                                            {{row.min.x, row.max.y}, row.bottom}}};
    for (int i = 0; i < 4; ++i) {
      const ImDrawVert& v = list->VtxBuffer[base + i];
      EXPECT_EQ(v.pos.x, corners[i].pos.x) << "vertex " << i;
      EXPECT_EQ(v.pos.y, corners[i].pos.y) << "vertex " << i;
      EXPECT_EQ(v.col, corners[i].col) << "vertex " << i;
    }
    // The rectangle was drawn last, so its indices are the final six.
    const int idx = list->IdxBuffer.Size - 6;
    // Both triangles share the diagonal from top left to bottom right; with `base` at 8 they would
    // read 8, 9, 10 and 8, 10, 11.
    constexpr std::array<int, 6> kTriangles = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(list->IdxBuffer[idx + i], base + kTriangles[i]) << "index " << i;
  }
}

}  // namespace
