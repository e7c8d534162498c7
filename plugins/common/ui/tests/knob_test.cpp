/*
 * Drives a knob with pointer and keys through headless frames, then checks the value it edits, the
 * result it returns and the vertices it draws. Bench holds the frame, the value and the latest
 * result, and draws the knob beside a second control. Input set on ui.frame is seen by the next
 * frame drawn, so tests go input, frame, check. Geometry is found by colour in the draw list.
 * Table tests build a new Bench for each row, so focus, drags and click times do not carry over.
 */
#include "common/ui/knob.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "common/ui/button.h"
#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/ui_frame.h"
#include "common/ui/tests/xy.h"

namespace {

using ui::test::UiFrame;

constexpr ui::test::Xy kAt = {200, 100};
constexpr ui::test::Xy kOther = {600, 100};  // another control
constexpr ui::test::Xy kEmpty = {400, 400};  // no control at all
constexpr ImU32 kAccent = IM_COL32(0xFF, 0x01, 0x60, 255);
constexpr ImU32 kTextDim = IM_COL32(0x46, 0x4A, 0x52, 255);

// The tests vary range, reset value and size; the unit and accent stay fixed, so accent vertices
// can be found by one colour.
ui::KnobSpec knob_spec(float min, float max, float reset = 0, float size = 64) {
  return {"Test", min, max, reset, " dB", size, kAccent};
}

// One knob and one plain button in a window, frame by frame.
struct Bench {
  explicit Bench(ui::KnobSpec s, float v) : knob_spec(s), value(v) {}

  // The lambda captures `this`, so it must not outlive the Bench. Each run edits `value` in place
  // and overwrites `result`, leaving the latest frame's outcome for the checks.
  fw::HeadlessFrame::Draw draw() {
    return [this] {
      ui::test::in_window([this] {
        ImGui::SetCursorScreenPos(kAt);
        result = ui::knob(value, knob_spec);
        ImGui::SetCursorScreenPos(kOther);
        ui::button("OTHER", *ui.fonts.regular12);
      });
    };
  }
  void frame() { ui.frame.frame(draw()); }
  void click(ImVec2 at) { ui.frame.click(at, draw()); }
  // For the default size of 64 this is (232, 132).
  ImVec2 centre() const { return {kAt.x + knob_spec.size / 2, kAt.y + knob_spec.size / 2}; }
  // Dereferences the search result, so at least one frame must have been drawn. The next frame
  // reuses the list.
  const ImDrawList& list() { return *ui::test::find_list(ui.frame.draw_data(), "##test"); }

  // Antialiasing must be on: polyline_points counts on the vertex layout it produces.
  UiFrame ui{{1040, 650}, ui::test::Antialiasing::On};
  ui::KnobSpec knob_spec;
  float value;
  ui::KnobResult result;
};

struct Step {
  float dy;  // px, downward positive
  bool shift;
};

struct DragRow {
  const char* name;
  float min;
  float max;
  float start;
  std::array<Step, 4> steps;
  // Full speed moves range / 180 per pixel and Shift a tenth of that. For 0 to 100, 180 px with
  // Shift give 10 and 18 px without give 10 more, hence 20. In the last row 400 px down stop at
  // -60, and 18 px up then add 40 × 18 / 180 = 4, hence -56: travel past the limit is not stored
  // up.
  float expected;
};

// A third of 180 px per step: three steps sweep the range, with Shift a tenth of it.
constexpr std::array kDrags = {
    DragRow{"180 px up sweeps the range",
            -24,
            24,
            -24,
            {{{-60, false}, {-60, false}, {-60, false}, {0, false}}},
            24},
    DragRow{"90 px up is half the range",
            0,
            100,
            0,
            {{{-30, false}, {-30, false}, {-30, false}, {0, false}}},
            50},
    DragRow{
        "downward lowers", 0, 100, 100, {{{30, false}, {30, false}, {30, false}, {0, false}}}, 50},
    DragRow{"with Shift 180 px is a tenth",
            10,
            1000,
            10,
            {{{-60, true}, {-60, true}, {-60, true}, {0, true}}},
            109},
    DragRow{"Shift released mid-drag is full speed from the next frame",
            0,
            100,
            0,
            {{{-90, true}, {-90, true}, {-18, false}, {0, false}}},
            20},
    DragRow{"Shift pressed mid-drag is fine from the next frame",
            0,
            100,
            0,
            {{{-18, false}, {-180, true}, {0, true}, {0, true}}},
            20},
    DragRow{"limited at the maximum",
            0,
            100,
            50,
            {{{-180, false}, {0, false}, {0, false}, {0, false}}},
            100},
    DragRow{"limited at the minimum",
            -60,
            -20,
            -42,
            {{{400, false}, {-18, false}, {0, false}, {0, false}}},
            -56},
};

TEST(Knob, DragLaw) {
  for (const DragRow& row : kDrags) {
    SCOPED_TRACE(row.name);
    Bench b(knob_spec(row.min, row.max), row.start);
    ImVec2 at = b.centre();
    // Hover first, then press without moving, so the steps below are the only movement that can
    // count.
    b.ui.frame.move(at);
    b.frame();
    b.ui.frame.press();
    b.frame();
    for (const Step& s : row.steps) {
      at.y += s.dy;
      b.ui.frame.move(at);
      b.ui.frame.shift(s.shift);
      b.frame();
      // Holds for steps of 0 px as well: `dragged` reports that the knob is held, not that the
      // value changed.
      EXPECT_TRUE(b.result.dragged);
    }
    b.ui.frame.release();
    b.ui.frame.shift(false);
    b.frame();
    EXPECT_FALSE(b.result.dragged);
    EXPECT_NEAR(b.value, row.expected, 1e-3f);
  }
}

TEST(Knob, MovingThePointerWithoutAPressChangesNothing) {
  Bench b(knob_spec(0, 100), 30);
  b.ui.frame.move(b.centre());
  b.frame();
  // Taken as a drag, these 50 px would add about 28.
  b.ui.frame.move(ImVec2(b.centre().x, b.centre().y - 50));
  b.frame();
  EXPECT_EQ(b.value, 30);
}

// A pointer that reaches the knob and presses between two frames (a busy host, a fast hand)
// has not dragged yet: the way it came is no turn of the knob.
TEST(Knob, ThePressFramesMovementIsNoDrag) {
  Bench b(knob_spec(0, 100), 30);
  // Starts 200 px below the centre; if the jump to the knob counted, the value would run to its
  // maximum of 100.
  b.ui.frame.move(ImVec2(b.centre().x, b.centre().y + 200));
  b.frame();
  b.ui.frame.move(b.centre());
  b.ui.frame.press();
  b.frame();
  EXPECT_TRUE(b.result.dragged);
  EXPECT_EQ(b.value, 30);
  // 18 of 180 px is a tenth of the range, so 30 becomes 40.
  b.ui.frame.move(ImVec2(b.centre().x, b.centre().y - 18));
  b.frame();
  EXPECT_FLOAT_EQ(b.value, 40) << "the drag counts from the press on";
}

TEST(Knob, DoubleClickSetsTheResetValue) {
  struct Row {
    const char* name;
    float min, max, reset, start;
    ui::test::Xy at;  // offset from the knob's top-left
    float expected;
  };
  // The third row lies outside the round track but inside the 64 px square, so the whole square
  // must react; the fourth is 8 px to the left of it.
  constexpr std::array kRows = {
      Row{"Gate", -60, -20, -42, -25, {32, 32}, -42},
      Row{"Time", 10, 1000, 100, 640, {32, 32}, 100},
      Row{"near the square's corner", 0, 100, 50, 10, {2, 62}, 50},
      Row{"beside the square", 0, 100, 50, 10, {-8, 32}, 10},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Bench b(knob_spec(row.min, row.max, row.reset), row.start);
    const ImVec2 at(kAt.x + row.at.x, kAt.y + row.at.y);
    b.click(at);
    b.click(at);
    EXPECT_EQ(b.value, row.expected);
  }
}

TEST(Knob, TwoClicksFarApartInTimeAreNoDoubleClick) {
  Bench b(knob_spec(0, 100, 50), 10);
  b.click(b.centre());
  // Lets one second pass, longer than ImGui's default double-click time of 0.30 s. The value
  // staying at 10 also shows that single clicks leave it alone.
  b.ui.frame.frame(b.draw(), 1.0f);
  b.click(b.centre());
  EXPECT_EQ(b.value, 10);
}

TEST(Knob, ArrowKeysStepWhileFocused) {
  struct Row {
    const char* name;
    float start;
    int key;
    bool shift;
    int presses;
    float expected;
  };
  // A press moves the value by 1, or by 0.1 with Shift. Steps that would pass an end stop there:
  // 23.5 goes to 24, not 24.5, and -23.95 to -24.
  constexpr std::array kRows = {
      Row{"up", 0, ImGuiKey_UpArrow, false, 1, 1},
      Row{"right", 0, ImGuiKey_RightArrow, false, 3, 3},
      Row{"down", 0, ImGuiKey_DownArrow, false, 2, -2},
      Row{"left", 0, ImGuiKey_LeftArrow, false, 1, -1},
      Row{"up with Shift", 0, ImGuiKey_UpArrow, true, 3, 0.3f},
      Row{"down with Shift", 0, ImGuiKey_DownArrow, true, 1, -0.1f},
      Row{"limited at the maximum", 23.5f, ImGuiKey_UpArrow, false, 2, 24},
      Row{"limited at the minimum", -23.95f, ImGuiKey_LeftArrow, true, 1, -24},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Bench b(knob_spec(-24, 24), row.start);
    // The click gives the focus that the keys need and must leave the starting value as it is.
    b.click(b.centre());
    ASSERT_TRUE(b.result.focused);
    b.ui.frame.move(ImVec2(kEmpty));  // keys act without the pointer on the knob
    b.ui.frame.shift(row.shift);
    for (int i = 0; i < row.presses; ++i) b.ui.frame.tap(row.key, b.draw());
    EXPECT_NEAR(b.value, row.expected, 1e-5f);
  }
}

TEST(Knob, FocusComesWithAClickAndGoesWithAClickElsewhere) {
  struct Row {
    const char* name;
    std::optional<ui::test::Xy> second_click;
    bool focused;
  };
  const std::array kRows = {
      Row{"clicked", std::nullopt, true},
      Row{"then empty page clicked", kEmpty, false},
      Row{"then another control clicked", ui::test::Xy{kOther.x + 5, kOther.y + 5}, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Bench b(knob_spec(0, 100), 50);
    b.frame();
    EXPECT_FALSE(b.result.focused) << "no focus before a click";
    b.click(b.centre());
    if (row.second_click) b.click(*row.second_click);
    EXPECT_EQ(b.result.focused, row.focused);
    // The key press tests what focus is for: with it 50 becomes 51, without it the value stays.
    // The step is 1 here too, though this range is 100 wide and not 48.
    b.ui.frame.tap(ImGuiKey_UpArrow, b.draw());
    EXPECT_EQ(b.value, row.focused ? 51 : 50);
  }
}

// The points of a polyline of `colour` drawn with anti-aliasing and a fractional width: each point
// leaves four vertices, the middle two in the colour, either side of the point.
std::vector<ImVec2> polyline_points(const ImDrawList& list, ImU32 colour) {
  std::vector<ImVec2> core;
  for (const ImDrawVert& v : list.VtxBuffer)
    if (v.col == colour) core.push_back(v.pos);
  std::vector<ImVec2> points;
  // Averaging the two vertices of a pair cancels the line's width and gives back the point on the
  // path.
  for (std::size_t i = 0; i + 1 < core.size(); i += 2)
    points.emplace_back((core[i].x + core[i + 1].x) / 2, (core[i].y + core[i + 1].y) / 2);
  return points;
}

// Screen y points down, so angles grow clockwise. Straight up comes out of atan2 as -90 and
// becomes 270; the track's end at the lower right is 45 and becomes 405; its start at 135 stays as
// it is.
float degrees_at(ImVec2 c, ImVec2 p) {
  float a = std::atan2(p.y - c.y, p.x - c.x) * 180 / std::numbers::pi_v<float>;
  if (a < 90) a += 360;  // the sweep runs from 135° through 405°
  return a;
}

TEST(Knob, TrackIs65PointsFrom135DegreesThrough270) {
  for (const float size : {64.0f, 54.0f}) {
    SCOPED_TRACE(size);
    Bench b(knob_spec(0, 100, 0, size), 40);
    b.ui.frame.leave();
    b.frame();
    const std::vector<ImVec2> track = polyline_points(b.list(), kTextDim);
    // Stops before the loop if the count is off, as the angle expected for each point depends on
    // its index.
    ASSERT_EQ(track.size(), 65u);
    const float r = 0.46f * size;
    for (std::size_t j = 0; j < track.size(); ++j) {
      SCOPED_TRACE(j);
      const float dx = track[j].x - b.centre().x;
      const float dy = track[j].y - b.centre().y;
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), r, 0.01f);
      // Points are 270 / 64, about 4.22 degrees, apart; point 32 is at 270, straight up.
      EXPECT_NEAR(degrees_at(b.centre(), track[j]), 135 + 270 * static_cast<float>(j) / 64, 0.01f);
    }
  }
}

TEST(Knob, ValueArcFollowsTheValue) {
  struct Row {
    const char* name;
    float value;
    std::size_t points;
    float end_degrees;
  };
  // The range is 48, so a thousandth is 0.048: 0.04 above the minimum draws nothing, while 0.05
  // draws an arc ending at 135 + 270 × 0.05 / 48 = 135.28. An arc has 65 points however short it
  // is.
  constexpr std::array kRows = {
      Row{"minimum: no arc", -24, 0, 0},
      Row{"below a thousandth of the range: no arc", -24 + 0.04f, 0, 0},
      Row{"a thousandth of the range", -24 + 0.05f, 65, 135.28f},
      Row{"middle", 0, 65, 270},
      Row{"maximum: the whole track", 24, 65, 405},
      Row{"past the maximum is drawn at it", 30, 65, 405},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Bench b(knob_spec(-24, 24), row.value);
    b.ui.frame.leave();
    b.frame();
    const std::vector<ImVec2> arc = polyline_points(b.list(), kAccent);
    ASSERT_EQ(arc.size(), row.points);
    // front() and back() are undefined on an empty vector.
    if (arc.empty()) continue;
    EXPECT_NEAR(degrees_at(b.centre(), arc.front()), 135, 0.01f);
    EXPECT_NEAR(degrees_at(b.centre(), arc.back()), row.end_degrees, 0.01f);
  }
}

// The mean of the vertices of `colour` inside `area`: a stroke's vertices lie in pairs either side
// of its path, so this is the middle of the path.
std::optional<ImVec2> centroid(const ImDrawList& list, ImU32 colour, const ui::Rect& area) {
  ImVec2 sum(0, 0);
  int n = 0;
  for (const ImDrawVert& v : list.VtxBuffer) {
    // Limiting the search to `area` keeps out anything of the same colour drawn elsewhere in the
    // window.
    if (v.col != colour || v.pos.x < area.min.x || v.pos.x > area.max.x || v.pos.y < area.min.y ||
        v.pos.y > area.max.y)
      continue;
    sum = ImVec2(sum.x + v.pos.x, sum.y + v.pos.y);
    ++n;
  }
  if (n == 0) return std::nullopt;
  return ImVec2(sum.x / static_cast<float>(n), sum.y / static_cast<float>(n));
}

// The mean distance of the vertices of `colour` from `c`.
std::optional<float> mean_radius(const ImDrawList& list, ImU32 colour, ImVec2 c) {
  float sum = 0;
  int n = 0;
  for (const ImDrawVert& v : list.VtxBuffer) {
    if (v.col != colour) continue;
    // A circle's stroke has vertices just inside and just outside its path, so their mean distance
    // is the path's radius.
    sum += std::hypot(v.pos.x - c.x, v.pos.y - c.y);
    ++n;
  }
  if (n == 0) return std::nullopt;
  return sum / static_cast<float>(n);
}

TEST(Knob, FocusRingIsAnAccentCircleTwoPixelsOutsideTheTrack) {
  Bench b(knob_spec(0, 100), 0);  // at the minimum no value arc shares the colour
  b.ui.frame.leave();
  b.frame();
  // Shows that nothing else uses the accent before the click, so what is measured afterwards can
  // only be the ring.
  EXPECT_FALSE(mean_radius(b.list(), kAccent, b.centre()).has_value());
  b.click(b.centre());
  ASSERT_TRUE(b.result.focused);
  const std::optional<float> radius = mean_radius(b.list(), kAccent, b.centre());
  ASSERT_TRUE(radius.has_value());
  // The track's radius is 0.46 × 64 = 29.44, which puts the ring at 31.44.
  EXPECT_NEAR(*radius, 0.46f * 64 + 2, 0.05f);
}

TEST(Knob, PointerPointsAtTheValuesAngleBetweenTheCapsMiddleAndRim) {
  constexpr ImU32 kTextBright = IM_COL32(0xE8, 0xE9, 0xEC, 255);
  struct Row {
    float value;
    float degrees;
  };
  // The angle is 135 plus 270 times the value's share of the range: 25 gives 135 + 67.5 = 202.5.
  constexpr std::array kRows = {Row{0, 135}, Row{25, 202.5f}, Row{50, 270}, Row{100, 405}};
  // The cap's radius: 0.74 × (29.44 - 7), about 16.6.
  const float rc = 0.74f * (0.46f * 64 - 7);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.value);
    Bench b(knob_spec(0, 100), row.value);
    b.ui.frame.leave();
    b.frame();
    const std::optional<ImVec2> middle = centroid(b.list(), kTextBright, b.result.square);
    ASSERT_TRUE(middle.has_value());
    // ImGui draws lines half a pixel down and right, onto pixel centres.
    const ImVec2 c(b.centre().x + 0.5f, b.centre().y + 0.5f);
    // The pointer runs from 0.35 of the cap's radius to 2 px short of its rim, about 5.8 to 14.6,
    // so its middle lies about 10.2 px from the centre.
    EXPECT_NEAR(std::hypot(middle->x - c.x, middle->y - c.y), (0.35f * rc + rc - 2) / 2, 0.05f);
    EXPECT_NEAR(degrees_at(c, *middle), row.degrees, 0.2f);
  }
}

}  // namespace
