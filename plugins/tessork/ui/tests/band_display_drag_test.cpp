/*
 * Checks how the band edges are dragged, first on plain functions (the value an edge takes, the
 * order of the three, the choice of the nearest edge) and then through ImGui frames on the band
 * display. The frame tests are tables: a row gives a start and a list of pointer steps, run()
 * plays the steps on a fresh BandFixture, and the test compares the settings, drag state, hint or
 * marker vertices found after the last step. run() repeats the axis formula of the display, so the
 * two have to change together.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tessork/ui/band_text.h"
#include "tessork/ui/edge_drag.h"
#include "tessork/ui/tests/band_display_fixture.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::BandGeometry;
using tessork::Edges;
using tessork::test::BandFixture;
using tessork::test::bounds_in;

// Spelled out instead of taken from the drawing code, so that a changed palette fails here. Bright
// is an active marker, steel one at rest.
constexpr ImU32 kTextBright = IM_COL32(0xE8, 0xE9, 0xEC, 255);
constexpr ImU32 kSteel = IM_COL32(0xB8, 0xC0, 0xCC, 255);

// Where the marker of edge `e` stands: the geometric mean of harmonics e and e + 1, halfway
// between them on a logarithmic axis. boundary(4) is sqrt(20) = 4.47.
double boundary(double e) {
  return std::sqrt(e * (e + 1));
}

// Move and Press use the position of their step; Release and Leave ignore it.
enum class Act { Move, Press, Release, Leave };

// A pointer action at harmonic `harmonic` of the axis (extended beyond 1 and 64 at the same
// scale), or halfway between the markers of edges `after_edge` and `after_edge` + 1, and `dy`
// pixels below the display's top. ImGui floors pointer positions, so halfway lands up to a pixel
// left of the exact midpoint; the tie itself is checked on nearest_edge.
struct Step {
  Act act;
  double harmonic = 1;
  // 50 px falls inside the edge zone, whose last row is 77 in the path table below.
  float dy = 50;
  // Negative means that `harmonic` gives the position. Otherwise 0 or 1, since the edge above it
  // must exist too.
  int after_edge = -1;
};

Step press(double h, float dy = 50) {
  return {Act::Press, h, dy};
}
Step press_between(int edge) {
  return {Act::Press, 1, 50, edge};
}
Step move(double h, float dy = 50) {
  return {Act::Move, h, dy};
}
constexpr Step kRelease{Act::Release};
constexpr Step kLeave{Act::Leave};

// The geometry is taken anew for each step, because an earlier step may have moved the edges and
// with them the markers that `after_edge` refers to.
void run(BandFixture& d, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    const BandGeometry g = d.geometry();
    // The axis leaves 16 px free on both sides and holds six octaves. At the default width of 720,
    // harmonic 2 is at 20 + 16 + 688 / 6 = 150.7, and harmonic 1000 at about 1179, far right of
    // the display.
    const float x = step.after_edge >= 0
                        ? (g.marker_x(step.after_edge) + g.marker_x(step.after_edge + 1)) / 2
                        : static_cast<float>(d.rect.min.x + 16 +
                                             (d.rect.width() - 32) * std::log2(step.harmonic) / 6);
    const ImVec2 at(x, d.y0() + step.dy);
    switch (step.act) {
      case Act::Move:
        d.move_to(at);
        break;
      // The pointer arrives in a frame of its own, so the display has seen it hover there before
      // the button goes down.
      case Act::Press:
        d.move_to(at);
        d.press();
        break;
      case Act::Release:
        d.release();
        break;
      case Act::Leave:
        // The fixture has no wrapper for leaving the window, so the frame has to be run here.
        d.ui.frame.leave();
        d.frame();
        break;
    }
  }
}

// Stores the values raw, out of order or out of range if a row says so; normalising them is left
// to the code under test.
void set_edges(tessork::Settings& s, const std::array<std::uint32_t, 3>& e) {
  s.low = e[0];
  s.mid = e[1];
  s.high = e[2];
}

// The rows show the ranges: low 1 to 8, mid 2 to 16, high 3 to 48. The limit wins over the nearest
// boundary: 17.4 is closest to boundary(17) = 17.49, yet mid stops at 16.
TEST(EdgeDrag, DraggedValueIsTheNearestBoundaryWithinTheEdgesRange) {
  struct Row {
    int edge;
    double harmonic;
    std::uint32_t expected;
  };
  constexpr std::array kRows = {
      Row{0, 0.5, 1},   Row{0, 1.0, 1},  Row{0, 2.49, 2}, Row{0, 3.0, 3},   Row{0, 3.49, 3},
      Row{0, 100, 8},   Row{1, 1.0, 2},  Row{1, 9.6, 9},  Row{1, 17.4, 16}, Row{2, 0.01, 3},
      Row{2, 20.6, 20}, Row{2, 1e9, 48}, Row{2, 48.4, 48}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(testing::Message() << "edge " << row.edge << " at harmonic " << row.harmonic);
    EXPECT_EQ(tessork::dragged_edge_value(row.edge, row.harmonic), row.expected);
  }
}

// A moved edge pushes the edges above it but gives way to those below: low = 8 lifts mid from 4 to
// 9, while mid = 2 over a low of 4 ends at 5.
TEST(EdgeDrag, MovingAnEdgeKeepsTheEdgesInOrder) {
  struct Row {
    const char* name;
    std::array<std::uint32_t, 3> start;
    int edge;
    std::uint32_t value;
    std::array<std::uint32_t, 3> expected;
  };
  constexpr std::array kRows = {
      Row{"low up pushes mid", {1, 4, 16}, 0, 8, {8, 9, 16}},
      Row{"low up pushes mid and high", {2, 3, 4}, 0, 8, {8, 9, 10}},
      Row{"mid below low", {4, 8, 16}, 1, 2, {4, 5, 16}},
      Row{"mid up pushes high", {1, 4, 16}, 1, 16, {1, 16, 17}},
      Row{"high below mid", {1, 4, 16}, 2, 3, {1, 4, 5}},
      Row{"raw edges come back normalised", {8, 2, 3}, 2, 12, {8, 9, 12}},
      Row{"a raw low of 0 counts as 1", {0, 4, 16}, 2, 20, {1, 4, 20}},
      Row{"a mid beyond its range is limited to 16", {1, 20, 30}, 0, 2, {2, 16, 30}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    tessork::Settings s;
    set_edges(s, row.start);
    tessork::move_edge(s, row.edge, row.value);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{s.low, s.mid, s.high}), row.expected);
  }
}

// Both midpoints belong to the edge on their left; 0.01 px further right the upper edge wins. A
// strict comparison turned into a loose one would show here.
TEST(EdgeDrag, NearestEdgeTiesGoToTheLowerEdge) {
  const BandGeometry g({{20, 30}, {740, 360}}, Edges{1, 4, 16});
  const float m0 = g.marker_x(0);
  const float m1 = g.marker_x(1);
  const float m2 = g.marker_x(2);
  struct Row {
    const char* name;
    float x;
    int expected;
  };
  // Not constexpr, because the rows hold marker positions computed at run time.
  const std::array kRows = {
      Row{"on low", m0, 0},
      Row{"on mid", m1, 1},
      Row{"on high", m2, 2},
      Row{"far left", 0, 0},
      Row{"far right", 2000, 2},
      Row{"between low and mid", (m0 + m1) / 2, 0},
      Row{"a hair right of it", (m0 + m1) / 2 + 0.01f, 1},
      Row{"between mid and high", (m1 + m2) / 2, 1},
      Row{"a hair right of that", (m1 + m2) / 2 + 0.01f, 2},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(tessork::nearest_edge(g, row.x), row.expected);
  }
}

struct PathRow {
  const char* name;
  std::array<std::uint32_t, 3> start;
  std::vector<Step> path;
  std::array<std::uint32_t, 3> expected;
  int dragging;  // the edge still dragged at the end, or -1
};

// For the rows that press at 10, the markers stand at 1.41, 4.47 and 16.49. The midpoint of the
// last two on the axis is about 8.6, so the press takes high. Moving to 10.24 is 3.9 px and leaves
// it at 16; 12.2 is 33 px from the press and gives 12.
TEST(BandDisplayDrag, PointerPathsMoveTheEdges) {
  // The rows hold a std::vector, so the table is const and not constexpr.
  const std::array kRows = {
      PathRow{"low to the far right stops at 8",
              {1, 4, 16},
              {press(boundary(1)), move(1000)},
              {8, 9, 16},
              0},
      PathRow{"low to the far left stops at 1",
              {4, 8, 16},
              {press(boundary(4)), move(0.25)},
              {1, 8, 16},
              0},
      PathRow{"mid to the far right stops at 16",
              {1, 4, 16},
              {press(boundary(4)), move(1000)},
              {1, 16, 17},
              1},
      PathRow{"mid to the far left stops above low",
              {3, 6, 16},
              {press(boundary(6)), move(0.25)},
              {3, 4, 16},
              1},
      PathRow{"mid dragged below low leaves low + 1",
              {4, 8, 16},
              {press(boundary(8)), move(1.2)},
              {4, 5, 16},
              1},
      PathRow{"high to the far right stops at 48",
              {1, 4, 16},
              {press(boundary(16)), move(1000)},
              {1, 4, 48},
              2},
      PathRow{"high to the far left stops above mid",
              {1, 4, 16},
              {press(boundary(16)), move(0.25)},
              {1, 4, 5},
              2},
      PathRow{"low dragged up pushes mid and high",
              {2, 3, 4},
              {press(boundary(2)), move(1000)},
              {8, 9, 10},
              0},
      PathRow{"the edge takes the boundary nearest the pointer",
              {1, 4, 16},
              {press(boundary(1)), move(2.9)},
              {2, 4, 16},
              0},
      PathRow{"a pointer just past harmonic 3 makes the edge 3",
              {1, 4, 16},
              {press(boundary(1)), move(3.01)},
              {3, 4, 16},
              0},
      PathRow{"back and forth ends where released",
              {1, 4, 16},
              {press(boundary(16)), move(40), move(24.2), kRelease, move(1000)},
              {1, 4, 24},
              -1},
      PathRow{"a press alone moves nothing",
              {1, 4, 16},
              {press(boundary(16)), kRelease},
              {1, 4, 16},
              -1},
      PathRow{"a click beside a marker moves nothing",
              {1, 4, 16},
              {press(10), kRelease},
              {1, 4, 16},
              -1},
      // 4 px right of the press, short of ImGui's 6 px drag threshold.
      PathRow{"a press moved less than the drag threshold moves nothing",
              {1, 4, 16},
              {press(10), move(10.24)},
              {1, 4, 16},
              2},
      PathRow{"past the threshold the edge follows",
              {1, 4, 16},
              {press(10), move(10.24), move(12.2)},
              {1, 4, 12},
              2},
      PathRow{"a drag that starts in the level plot moves nothing",
              {1, 4, 16},
              {press(boundary(4), 150), move(1000), move(0.25, 20)},
              {1, 4, 16},
              -1},
      PathRow{"pressed on the title row",
              {1, 4, 16},
              {press(boundary(4), 10), move(10.2, 10)},
              {1, 10, 16},
              1},
      PathRow{"pressed on the last row of the edge zone",
              {1, 4, 16},
              {press(boundary(4), 77), move(10.2, 77)},
              {1, 10, 16},
              1},
      PathRow{"pressed on the first row below it",
              {1, 4, 16},
              {press(boundary(4), 78), move(10.2, 78)},
              {1, 4, 16},
              -1},
      PathRow{"pressed between low and mid drags low",
              {1, 4, 16},
              {press_between(0), move(3.2)},
              {3, 4, 16},
              0},
      PathRow{"pressed between mid and high drags mid",
              {1, 4, 16},
              {press_between(1), move(10.2)},
              {1, 10, 16},
              1},
      PathRow{"a pointer that leaves the window leaves the edge",
              {1, 4, 16},
              {press(boundary(16)), move(30.2), kLeave},
              {1, 4, 30},
              2},
      PathRow{"a drag writes the edges back normalised",
              {8, 2, 3},
              {press(boundary(10)), move(12.2)},
              {8, 9, 12},
              2},
      PathRow{"hovering leaves raw edges alone", {8, 2, 3}, {move(boundary(9))}, {8, 2, 3}, -1},
  };
  for (const PathRow& row : kRows) {
    SCOPED_TRACE(row.name);
    // A new fixture for each row, so that no drag or edge carries over from the last.
    BandFixture d;
    set_edges(d.settings, row.start);
    // ImGui tests hovering against windows it already knows, so the display is drawn once before
    // the pointer acts.
    d.frame();
    run(d, row.path);
    EXPECT_EQ((std::array{d.settings.low, d.settings.mid, d.settings.high}), row.expected);
    EXPECT_EQ(d.state.edge_drag.dragging, row.dragging >= 0);
    // Without a drag, the edge number is left unchecked.
    if (row.dragging >= 0) {
      EXPECT_EQ(d.state.edge_drag.edge, row.dragging);
    }
  }
}

// A band pitch of 0 means no pitch, and the hints then count from 55 Hz: edge 4 reads 4.472 × 55 =
// 246 Hz, and 492 Hz at a pitch of 110.
struct HintRow {
  const char* name;
  float band_pitch;
  std::vector<Step> path;
  std::string hint;
  std::array<bool, 3> active;  // markers drawn bright
};

// Two markers can be bright at once. Low dragged to 14 stops at 8 and pushes mid to 9, so the
// marker nearest the pointer is high at 16.49: low and high are both active, and the hint is that
// of low.
TEST(BandDisplayDrag, HintsAndActiveMarkers) {
  const std::string edge_1 = "Edge between harmonics 1 and 2: 78 Hz on this note. Drag to move it.";
  const std::string plot =
      "Level plus Drive (steel) against the upward (blue) and downward (pink) thresholds; bar: "
      "band gain. Lift is at most 24 dB.";
  const std::string outside{tessork::kDefaultHint};
  const std::array kRows = {
      HintRow{"pointer away", 0, {kLeave}, outside, {false, false, false}},
      HintRow{"low edge, no pitch", 0, {move(boundary(1))}, edge_1, {true, false, false}},
      HintRow{"on the title row", 0, {move(1.3, 2)}, edge_1, {true, false, false}},
      HintRow{"mid edge",
              0,
              {move(boundary(4))},
              "Edge between harmonics 4 and 5: 246 Hz on this note. Drag to move it.",
              {false, true, false}},
      HintRow{"high edge, on the ruler labels",
              0,
              {move(boundary(16), 70)},
              "Edge between harmonics 16 and 17: 907 Hz on this note. Drag to move it.",
              {false, false, true}},
      HintRow{"mid edge at a band pitch of 110 Hz",
              110,
              {move(boundary(4))},
              "Edge between harmonics 4 and 5: 492 Hz on this note. Drag to move it.",
              {false, true, false}},
      HintRow{"level plot", 0, {move(boundary(4), 150)}, plot, {false, false, false}},
      HintRow{"frequency labels", 0, {move(1.2, 320)}, plot, {false, false, false}},
      HintRow{"below the display", 0, {move(boundary(4), 331)}, outside, {false, false, false}},
      HintRow{"the dragged edge wins over the hovered one",
              0,
              {press(boundary(1)), move(14)},
              "Edge between harmonics 8 and 9: 467 Hz on this note. Drag to move it.",
              {true, false, true}},
      HintRow{"a dragged edge explains itself over the plot",
              0,
              {press(boundary(16)), move(24.2, 200)},
              "Edge between harmonics 24 and 25: 1347 Hz on this note. Drag to move it.",
              {false, false, true}},
      HintRow{"and outside the display",
              0,
              {press(boundary(16)), move(24.2, 500)},
              "Edge between harmonics 24 and 25: 1347 Hz on this note. Drag to move it.",
              {false, false, true}},
      HintRow{"released over the plot",
              0,
              {press(boundary(16)), move(30.2, 200), kRelease},
              plot,
              {false, false, false}},
  };
  for (const HintRow& row : kRows) {
    SCOPED_TRACE(row.name);
    BandFixture d;
    d.state.band_pitch = row.band_pitch;
    d.frame();
    run(d, row.path);
    EXPECT_EQ(d.state.hint, row.hint);
    // Taken after the path, since a drag may have moved the markers.
    const BandGeometry g = d.geometry();
    for (int edge = 0; edge < 3; ++edge) {
      SCOPED_TRACE(edge);
      // The stroke is centred on the pixel column that contains the marker, hence the floor here
      // and the half pixel added below.
      const float column = std::floor(g.marker_x(edge));
      // Wide enough for the active stroke, which reaches from 0.75 left of `column` to 1.75 right
      // of it.
      const ui::Rect marker{{column - 2, d.y0() + 36}, {column + 3, d.y0() + 65}};
      const bool active = row.active[static_cast<std::size_t>(edge)];
      const std::optional<ui::Rect> line =
          bounds_in(d.list(), active ? kTextBright : kSteel, marker);
      // bounds_in returns nullopt if nothing of that colour is there; the test has to end before
      // the value is read.
      ASSERT_TRUE(line.has_value());
      // A stroke through the middle of the marker's pixel column, 2.5 px wide when active.
      const float half = active ? 1.25f : 0.75f;
      EXPECT_NEAR(line->min.x, column + 0.5f - half, 0.01);
      EXPECT_NEAR(line->max.x, column + 0.5f + half, 0.01);
      EXPECT_FLOAT_EQ(line->min.y, d.y0() + 36.5f);
      EXPECT_FLOAT_EQ(line->max.y, d.y0() + 64.5f);
      // A marker drawn in both colours would pass the checks above.
      EXPECT_FALSE(bounds_in(d.list(), active ? kSteel : kTextBright, marker).has_value());
    }
  }
}

// The same hints through the whole page, where the explanations of the other controls share the
// line.
TEST(BandDisplayDrag, PageHintLineExplainsTheDisplay) {
  tessork::test::PageFixture page;
  page.frame();
  const ui::Rect display = page.layout.display;
  // At the default page size this is 230 px below the display's top, inside the level plot.
  page.hover(ImVec2(display.min.x + 100, display.max.y - 100));
  EXPECT_EQ(page.state.hint, tessork::plot_hint());
  // 16 px in is harmonic 1, left of the low marker at 1.41; low is still the nearest edge.
  page.hover(ImVec2(display.min.x + 16, display.min.y + 50));
  EXPECT_EQ(page.state.hint, tessork::edge_hint(1, 55));
}

}  // namespace
