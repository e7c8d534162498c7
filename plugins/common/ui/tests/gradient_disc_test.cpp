/*
 * Checks the raw vertices and indices that gradient_disc appends to a window's draw list. Each
 * test notes the buffer sizes before the call and looks only at what was added, since the list may
 * already hold the window's own shapes. Expected colours come from the table, positions from the
 * centre and radius.
 */
#include "common/ui/gradient_disc.h"

#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/ui_frame.h"
#include "common/ui/tests/xy.h"

namespace {

struct DiscRow {
  const char* name;
  ui::test::Xy centre;
  float radius;
  ImU32 top;
  ImU32 bottom;
  ImU32 middle;  // the centre vertex: halfway, each channel rounded half away from zero
};

// The middle is the mean of top and bottom: 0x4E and 0x1C are 78 and 28, giving 53 or 0x35. In the
// second row 1, 3 and 255 halve to 0.5, 1.5 and 127.5, which round to 1, 2 and 128.
constexpr std::array kDiscs = {
    DiscRow{"knob body",
            {100, 100},
            22.44f,
            IM_COL32(0x4E, 0x52, 0x5A, 255),
            IM_COL32(0x1C, 0x1E, 0x22, 255),
            IM_COL32(0x35, 0x38, 0x3E, 255)},
    DiscRow{"halves round up",
            {50.5f, 70},
            10,
            IM_COL32(0, 0, 0, 255),
            IM_COL32(1, 3, 255, 255),
            IM_COL32(1, 2, 128, 255)},
    DiscRow{"bright to dark, translucent input made opaque",
            {300, 40},
            16.6f,
            IM_COL32(255, 255, 255, 22),
            IM_COL32(0, 0, 0, 140),
            IM_COL32(128, 128, 128, 255)},
};

TEST(GradientDisc, IsAFanOfFortyEightTrianglesShadedTopToBottom) {
  ui::test::UiFrame ui;
  for (const DiscRow& row : kDiscs) {
    SCOPED_TRACE(row.name);
    int base_vertex = 0;
    int base_index = 0;
    const ImDrawList* list = nullptr;
    ui.frame.frame([&] {
      ui::test::in_window([&] {
        ImDrawList& l = *ImGui::GetWindowDrawList();
        base_vertex = l.VtxBuffer.Size;
        base_index = l.IdxBuffer.Size;
        ui::gradient_disc(l, row.centre, row.radius, row.top, row.bottom);
        // The list belongs to the window and keeps its contents until the next frame begins, so it
        // can be read after the lambda has returned.
        list = &l;
      });
    });
    // One centre vertex and 49 rim vertices: 48 segments, with the rim's first point repeated at
    // its end to close the circle.
    ASSERT_EQ(list->VtxBuffer.Size - base_vertex, 50);
    ASSERT_EQ(list->IdxBuffer.Size - base_index, 48 * 3);
    const ImDrawVert* v = list->VtxBuffer.Data + base_vertex;
    EXPECT_EQ(v[0].pos.x, row.centre.x);
    EXPECT_EQ(v[0].pos.y, row.centre.y);
    EXPECT_EQ(v[0].col, row.middle);
    const auto opaque = [](ImU32 c) { return c | IM_COL32_A_MASK; };
    // Rim vertex 36 is at 270°, the top; 12 at 90°, the bottom; 0 and 48 both at 0°.
    EXPECT_EQ(v[1 + 36].col, opaque(row.top));
    EXPECT_EQ(v[1 + 12].col, opaque(row.bottom));
    // Rim vertex 0 is level with the centre, so it has the same halfway shade.
    EXPECT_EQ(v[1 + 0].col, row.middle);
    EXPECT_NEAR(v[1 + 48].pos.x, v[1].pos.x, 1e-3f);
    EXPECT_NEAR(v[1 + 48].pos.y, v[1].pos.y, 1e-3f);
    EXPECT_NEAR(v[1 + 36].pos.y, row.centre.y - row.radius, 1e-3f);
    for (int j = 0; j < 48; ++j) {
      SCOPED_TRACE(j);
      const ImDrawIdx* idx = list->IdxBuffer.Data + base_index + j * 3;
      // Indices include the vertices already in the list, so they are compared with the fan's
      // first index. Triangle j must be the centre, rim j and rim j + 1.
      const ImDrawIdx first = list->IdxBuffer[base_index];
      EXPECT_EQ(idx[0], first);
      EXPECT_EQ(idx[1], first + 1 + j);
      EXPECT_EQ(idx[2], first + 2 + j);
    }
  }
}

TEST(GradientDisc, DrawsNothingWithoutARadius) {
  ui::test::UiFrame ui;
  // Starts at -1 so that the test fails if the lambda never runs.
  int added = -1;
  ui.frame.frame([&] {
    ui::test::in_window([&] {
      ImDrawList& l = *ImGui::GetWindowDrawList();
      const int before = l.VtxBuffer.Size;
      ui::gradient_disc(l, ImVec2(10, 10), 0, IM_COL32_WHITE, IM_COL32_BLACK);
      added = l.VtxBuffer.Size - before;
    });
  });
  EXPECT_EQ(added, 0);
}

}  // namespace
