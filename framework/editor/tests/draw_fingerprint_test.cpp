/*
 * Checks that equal drawings give equal fingerprints and that one changed detail gives another.
 * fingerprint_of draws a Scene in a HeadlessFrame of its own and hashes the second frame; the test
 * compares the default scene with variants that each differ from it in one respect.
 */
#include "framework/editor/draw_fingerprint.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <functional>

#include "framework/editor/headless_frame.h"

namespace fw {
namespace {

struct Scene {
  // The rows of the test fill these members by position, so their order matters.
  ImVec2 corner{10, 10};
  ImU32 colour = IM_COL32(255, 1, 96, 255);
  bool clip = false;
  bool extra = false;
};

std::uint64_t fingerprint_of(const Scene& scene) {
  HeadlessFrame ui;
  const auto draw = [&] {
    ImGui::Begin("##page");
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (scene.clip) list->PushClipRect(ImVec2(0, 0), ImVec2(50, 50));
    list->AddRectFilled(scene.corner, ImVec2(100, 100), scene.colour);
    if (scene.clip) list->PopClipRect();
    if (scene.extra) list->AddLine(ImVec2(0, 0), ImVec2(5, 5), scene.colour);
    ImGui::End();
  };
  ui.frame(draw);  // a new window shows from its second frame on
  ui.frame(draw);
  // Without draw lists the scenes would not differ, and the comparisons would say nothing about
  // the drawing.
  EXPECT_GT(ui.draw_data().CmdListsCount, 0);
  return draw_fingerprint(ui.draw_data());
}

TEST(DrawFingerprint, SameDrawingSameFingerprintAnyChangeAnother) {
  const std::uint64_t base = fingerprint_of({});
  EXPECT_EQ(fingerprint_of({}), base) << "a repeated frame must be recognised";
  struct Row {
    const char* name;
    Scene scene;
  };
  const std::array<Row, 4> rows = {{
      {"a vertex one pixel over", {{11, 10}}},
      {"a colour one level off", {{10, 10}, IM_COL32(255, 1, 97, 255)}},
      {"a clip rectangle", {{10, 10}, IM_COL32(255, 1, 96, 255), true}},
      {"one more line", {{10, 10}, IM_COL32(255, 1, 96, 255), false, true}},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(fingerprint_of(row.scene), base);
  }
}

}  // namespace
}  // namespace fw
