/*
 * Presses, drags and releases a ResizeGrip in headless frames and checks which EditorSize it asks
 * for in each. The grip's answer is the size it is given plus the pointer's motion since the
 * press, held between kMinimum and kMaxEditorSide, or nothing when no drag is on. drag() collects
 * one answer for the press, one per step and one for the release. A Page filling the display lies
 * under the grip and records whether a click got through to it.
 */
#include "framework/editor/resize_grip.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <optional>
#include <vector>

#include "framework/editor/headless_frame.h"

namespace fw {
namespace {

// Applied to each side by itself: from 1040x650, an offset of (-200, 300) gives 840x950, and only
// the width is raised, to 960.
constexpr EditorSize kMinimum{960, 610};

// A page under the grip that would take the click if the grip did not.
struct Page {
  // Never reset, so each case needs a Page of its own.
  bool clicked = false;
  void draw() {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // Without NoBringToFrontOnFocus a press on the page would raise it above the grip.
    ImGui::Begin("##page", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::SetCursorScreenPos(ImVec2(0, 0));
    if (ImGui::InvisibleButton("##everything", ImGui::GetIO().DisplaySize)) clicked = true;
    ImGui::End();
  }
};

// Drags from the grip's centre along `path` (offsets from the press point) and returns the last
// request of each frame.
std::vector<std::optional<EditorSize>> drag(EditorSize size, ImVec2 press,
                                            const std::vector<ImVec2>& path, Page& page) {
  HeadlessFrame ui({}, ImVec2(static_cast<float>(size.width), static_cast<float>(size.height)));
  ResizeGrip grip;
  std::vector<std::optional<EditorSize>> requests;
  std::optional<EditorSize> last;
  const auto draw = [&] {
    page.draw();
    // size stays what it was at the start: requests are recorded but not carried out, so offsets
    // do not pile up from step to step.
    last = grip.frame(size, kMinimum);
  };
  ui.move(press);
  ui.frame(draw);  // the grip window exists, in front of the page, from the first frame on
  // ImGui finds the hovered window from the windows of the frame before, so this second frame is
  // the first in which the pointer can be over the grip.
  ui.frame(draw);
  ui.press();
  ui.frame(draw);
  requests.push_back(last);
  for (const ImVec2 step : path) {
    // Steps are measured from the press point, not from the step before.
    ui.move(ImVec2(press.x + step.x, press.y + step.y));
    ui.frame(draw);
    requests.push_back(last);
  }
  ui.release();
  ui.frame(draw);
  requests.push_back(last);
  return requests;
}

TEST(ResizeGrip, DragAsksForSizesRaisedToTheMinimum) {
  struct Row {
    const char* name;
    ImVec2 offset;
    EditorSize expected;
  };
  // The press at (1032, 642) is 8 px in from the corner on both sides. That distance must not
  // enter the result: "still" asks for exactly 1040x650.
  const std::array<Row, 6> rows = {{
      {"still", {0, 0}, {1040, 650}},
      {"larger", {100, 50}, {1140, 700}},
      {"one pixel each way", {1, -1}, {1041, 649}},
      {"narrower above the minimum", {-60, -30}, {980, 620}},
      {"far below the minimum stops at it", {-500, -400}, {960, 610}},
      {"one side below, the other above", {-200, 300}, {960, 950}},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Page page;
    const auto requests = drag({1040, 650}, ImVec2(1032, 642), {row.offset}, page);
    // One step makes three answers: press, step, release.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], (EditorSize{1040, 650})) << "pressed: the size as it was";
    EXPECT_EQ(requests[1], row.expected);
    EXPECT_EQ(requests[2], std::nullopt) << "released: no more requests";
    EXPECT_FALSE(page.clicked) << "the grip takes the click, not the page under it";
  }
}

// A slow frame: the pointer moved and the button came up before the next frame began.
TEST(ResizeGrip, ADragThatEndsBetweenTwoFramesAsksForItsReleasedSize) {
  HeadlessFrame ui({}, ImVec2(1040, 650));
  ResizeGrip grip;
  Page page;
  std::optional<EditorSize> last;
  const auto draw = [&] {
    page.draw();
    last = grip.frame({1040, 650}, kMinimum);
  };
  ui.move(ImVec2(1032, 642));
  ui.frame(draw);
  ui.frame(draw);
  ui.press();
  ui.frame(draw);
  EXPECT_EQ(last, (EditorSize{1040, 650}));
  ui.move(ImVec2(1132, 692));
  // Not done through drag(), which draws a frame between the last move and the release. Here both
  // fall before one frame, which must still ask for 1040 + 100 by 650 + 50; the frame after it
  // asks for nothing.
  ui.release();
  ui.frame(draw);
  EXPECT_EQ(last, (EditorSize{1140, 700}));
  ui.frame(draw);
  EXPECT_EQ(last, std::nullopt);
}

TEST(ResizeGrip, AbsurdDragsStopAtTheLargestSide) {
  Page page;
  const auto requests = drag({1040, 650}, ImVec2(1032, 642), {{1e9f, 1e9f}}, page);
  EXPECT_EQ(requests[1], (EditorSize{kMaxEditorSide, kMaxEditorSide}));
}

TEST(ResizeGrip, APressOutsideTheGripAsksForNothing) {
  Page page;
  // This press is 40 and 50 px from the corner, outside the grip, so the page gets the click.
  const auto requests = drag({1040, 650}, ImVec2(1000, 600), {{5, 5}}, page);
  for (const auto& request : requests) EXPECT_EQ(request, std::nullopt);
  EXPECT_TRUE(page.clicked);
}

}  // namespace
}  // namespace fw
