/*
 * Draws the band display with chosen settings, levels and gains and checks the vertices that
 * result: shapes by exact colour within a region, texts glyph by glyph in drawing order. Colours,
 * row offsets and column fractions are repeated here as plain numbers, while positions along the
 * axis come from BandGeometry, so the tests catch drawing that departs from that geometry. The
 * usual pattern is a fresh BandFixture, one frame, then the comparison. At the default rectangle
 * the plot runs from 96 to 296 px below the display's top.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/xy.h"
#include "tessork/ui/painter.h"
#include "tessork/ui/tests/band_display_fixture.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::BandGeometry;
using tessork::test::BandFixture;
using tessork::test::bounds_in;
using tessork::test::DrawnText;
using tessork::test::TextReader;

// Searches compare all 32 bits, so colours with the same RGB are told apart by their alpha:
// kLevelBar is kSteel at 204, and a level bar is not mistaken for a steel label.
constexpr ImU32 kBackground = IM_COL32(0x09, 0x0A, 0x0B, 255);
constexpr ImU32 kOutline = IM_COL32(0x2C, 0x2F, 0x35, 255);
constexpr ImU32 kTextGrey = IM_COL32(0x8C, 0x92, 0x9C, 255);
constexpr ImU32 kTextDim = IM_COL32(0x46, 0x4A, 0x52, 255);
constexpr ImU32 kPink = IM_COL32(0xFF, 0x01, 0x60, 255);
constexpr ImU32 kBlue = IM_COL32(0x7E, 0xA7, 0xD8, 255);
constexpr ImU32 kSteel = IM_COL32(0xB8, 0xC0, 0xCC, 255);
constexpr ImU32 kGrid = IM_COL32(0x18, 0x1A, 0x1E, 255);
constexpr ImU32 kLevelBar = IM_COL32(0xB8, 0xC0, 0xCC, 204);
constexpr ImU32 kDownward = IM_COL32(0xFF, 0x01, 0x60, 204);
constexpr ImU32 kUpward = IM_COL32(0x7E, 0xA7, 0xD8, 204);
constexpr std::array<ImU32, 4> kBandColours = {kPink, IM_COL32(0xE2, 0x78, 0x40, 255), kBlue,
                                               kSteel};
// The band colours again at alpha 56, which keeps a strip apart from its label in a search by
// colour.
constexpr std::array<ImU32, 4> kStrips = {
    IM_COL32(0xFF, 0x01, 0x60, 56), IM_COL32(0xE2, 0x78, 0x40, 56), IM_COL32(0x7E, 0xA7, 0xD8, 56),
    IM_COL32(0xB8, 0xC0, 0xCC, 56)};

// Where a band column's shapes lie, as fractions of its width.
struct Span {
  // 0 is the column's left side, 1 its right.
  float from;
  float to;
};
constexpr Span kLevelSpan{0.14f, 0.44f};
constexpr Span kThresholdSpan{0.08f, 0.5f};
constexpr Span kZeroSpan{0.52f, 0.9f};
constexpr Span kGainSpan{0.56f, 0.86f};

// Covers the full height of the plot, so that a bar of the wrong height is still found and then
// fails on its size.
ui::Rect column_region(const BandGeometry& g, int band, Span span) {
  const float left = g.column_left(band);
  const float w = g.column_width();
  return {{left + span.from * w, g.plot().min.y}, {left + span.to * w, g.plot().max.y}};
}

// A missing shape ends this helper before the value is read, but the calling test goes on. The
// 0.01 px allow for float rounding.
void expect_rect(const std::optional<ui::Rect>& drawn, const ui::Rect& expected) {
  ASSERT_TRUE(drawn.has_value());
  EXPECT_NEAR(drawn->min.x, expected.min.x, 0.01);
  EXPECT_NEAR(drawn->min.y, expected.min.y, 0.01);
  EXPECT_NEAR(drawn->max.x, expected.max.x, 0.01);
  EXPECT_NEAR(drawn->max.y, expected.max.y, 0.01);
}

TEST(BandDisplay, FillsTheDisplayCardContent) {
  struct Row {
    const char* name;
    ui::test::Xy display;
    float height;  // the window's height beyond 650 goes to the display
  };
  // A window 1000 px high has 350 px more than 650, so the display grows to 330 + 350 = 680. At
  // 610 px it keeps its 330.
  constexpr std::array kRows = {Row{"default", {1040, 650}, 330}, Row{"minimum", {960, 610}, 330},
                                Row{"large", {1600, 1000}, 330 + 350}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    tessork::test::PageFixture page(row.display);
    page.frame();
    const ui::Rect card = page.layout.display_card;
    EXPECT_EQ(page.layout.display.min.x, card.min.x + 14);
    EXPECT_EQ(page.layout.display.min.y, card.min.y + 14);
    EXPECT_EQ(page.layout.display.max.x, card.max.x - 14) << "the full width";
    EXPECT_EQ(page.layout.display.height(), row.height);
    EXPECT_EQ(card.height(), row.height + 2 * 14) << "the display sets the card's height";
  }
}

// ImGui paints in buffer order, so the first and the last vertex show what lies at the bottom and
// what on top.
TEST(BandDisplay, BackgroundFirstOutlineLast) {
  BandFixture d;
  d.frame();
  const ImDrawList& list = d.list();
  ASSERT_GT(list.VtxBuffer.Size, 4);
  EXPECT_EQ(list.VtxBuffer[0].col, kBackground);
  EXPECT_EQ(ui::test::first_drawn_index(list, kBackground), 0);
  expect_rect(ui::test::bounds_of_colour(list, kBackground), d.rect);
  // A 1 px stroke inside the rectangle: its path runs half a pixel in.
  const int outline = ui::test::last_vertex_of(list, kOutline);
  EXPECT_EQ(outline, list.VtxBuffer.Size - 1);
  const ui::Rect inset{{d.rect.min.x + 0.5f, d.rect.min.y + 0.5f},
                       {d.rect.max.x - 0.5f, d.rect.max.y - 0.5f}};
  // The zero lines of the gain columns share this colour, but they lie inside the frame and do not
  // change the outer bounds.
  const std::optional<ui::Rect> stroke = bounds_in(list, kOutline, d.rect);
  ASSERT_TRUE(stroke.has_value());
  // The stroke reaches up to half a pixel beyond its path, hence 0.51 here and not 0.01.
  EXPECT_NEAR(stroke->min.x, inset.min.x, 0.51);
  EXPECT_NEAR(stroke->max.y, inset.max.y, 0.51);
}

// The inner boundaries are sqrt(e × (e + 1)), so edge 4 gives 4.472136. Raw 8, 2, 3 counts as 8,
// 9, 10, as an edge lies at least one above the edge before it. A strip ends at the number where
// the next begins, so a gap or an overlap fails.
TEST(BandDisplay, StripsSpanTheirBandsInBandColours) {
  struct Row {
    const char* name;
    std::array<std::uint32_t, 3> edges;
    std::array<double, 5> boundaries;
  };
  constexpr std::array kRows = {
      Row{"default", {1, 4, 16}, {1, 1.414214, 4.472136, 16.492423, 64}},
      Row{"raw 8, 2, 3 normalised to 8, 9, 10", {8, 2, 3}, {1, 8.485281, 9.486833, 10.488088, 64}},
      Row{"widest", {8, 16, 48}, {1, 8.485281, 16.492423, 48.497423, 64}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    BandFixture d;
    d.settings.low = row.edges[0];
    d.settings.mid = row.edges[1];
    d.settings.high = row.edges[2];
    d.frame();
    const BandGeometry g = d.geometry();
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      expect_rect(
          ui::test::bounds_of_colour(d.list(), kStrips[k]),
          {{g.x(row.boundaries[k]), d.y0() + 40}, {g.x(row.boundaries[k + 1]), d.y0() + 62}});
    }
    // Harmonic 64 ends the axis, 16 px short of the display's right side.
    EXPECT_FLOAT_EQ(ui::test::bounds_of_colour(d.list(), kStrips[3])->max.x, d.rect.max.x - 16);
  }
}

// Past 8 the major ticks are the powers of two, so 48 is minor although it is a multiple of 16.
// Major ticks are 10 px tall, minor ones 5, and both stand on the same line at 62.
TEST(BandDisplay, RulerTicksMajorUpToEightAndOnOctaves) {
  struct Row {
    int harmonic;
    bool major;
  };
  constexpr std::array kRows = {Row{1, true},   Row{2, true},   Row{7, true},   Row{8, true},
                                Row{9, false},  Row{15, false}, Row{16, true},  Row{17, false},
                                Row{31, false}, Row{32, true},  Row{48, false}, Row{64, true}};
  BandFixture d;
  d.frame();
  const BandGeometry g = d.geometry();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.harmonic);
    // Ticks are snapped to whole pixel columns.
    const float column = std::floor(g.x(row.harmonic));
    // One column holds a single tick: even harmonics 63 and 64 are 688 / 6 × log2(64 / 63) = 2.6
    // px apart.
    const ui::Rect region{{column, d.y0() + 40}, {column + 1, d.y0() + 62}};
    const ImU32 colour = row.major ? kTextGrey : kTextDim;
    expect_rect(bounds_in(d.list(), colour, region),
                {{column, d.y0() + (row.major ? 52.0f : 57.0f)}, {column + 1, d.y0() + 62}});
    // A tick drawn in both styles would pass the check above.
    EXPECT_FALSE(bounds_in(d.list(), row.major ? kTextDim : kTextGrey, region).has_value());
  }
}

// Texts of one font, in drawing order, each with the anchor it must sit at.
struct Placed {
  std::string text;
  ImVec2 anchor;
  // Which point of the text's box the anchor is: with RightMiddle, the middle of its right side.
  tessork::Anchor where;
  ImU32 colour;
};

// The glyph box lies in the text's own box as the anchor places it, with a pixel of slack for
// glyph snapping and side bearings.
void expect_at(const DrawnText& drawn, const Placed& p, const ImFont& font) {
  // No width limit and no wrapping, so this is the size of the whole line, including spaces and
  // side bearings.
  const ImVec2 size = font.CalcTextSizeA(font.FontSize, FLT_MAX, 0, p.text.c_str());
  // Becomes the top-left corner of the text's box. A text 40 px wide, anchored TopRight at x =
  // 732, starts at 692.
  ImVec2 min = p.anchor;
  switch (p.where) {
    case tessork::Anchor::TopLeft:
      break;
    case tessork::Anchor::TopRight:
      min.x -= size.x;
      break;
    case tessork::Anchor::TopCentre:
      min.x -= size.x / 2;
      break;
    case tessork::Anchor::BottomCentre:
      min = ImVec2(min.x - size.x / 2, min.y - size.y);
      break;
    case tessork::Anchor::LeftMiddle:
      min.y -= size.y / 2;
      break;
    case tessork::Anchor::RightMiddle:
      min = ImVec2(min.x - size.x, min.y - size.y / 2);
      break;
  }
  constexpr float kSlack = 1.5f;
  // Containment and not equality, because the ink of the glyphs is smaller than the box of the
  // line.
  EXPECT_GE(drawn.box.min.x, min.x - kSlack);
  EXPECT_GE(drawn.box.min.y, min.y - kSlack);
  EXPECT_LE(drawn.box.max.x, min.x + size.x + kSlack);
  EXPECT_LE(drawn.box.max.y, min.y + size.y + kSlack);
}

// The reader takes glyphs by count, not by content. A missing, extra or misplaced text therefore
// shifts the reading and shows up as a mismatch, or as glyphs left over at the end.
void expect_texts(const ImDrawList& list, const ImFont& font, const std::vector<Placed>& texts) {
  TextReader reader(list, font);
  for (const Placed& p : texts) {
    SCOPED_TRACE(p.text);
    const std::optional<DrawnText> drawn = reader.next(p.text);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->glyphs, ui::test::visible_glyphs(font, p.text));
    EXPECT_EQ(drawn->colour, p.colour);
    expect_at(*drawn, p, font);
  }
  EXPECT_TRUE(reader.at_end()) << "no other text in this font";
}

struct PitchRow {
  const char* name;
  float band_pitch;
  // The limits are the pitch times the band boundaries: 55 × 1.414 = 78 Hz and 55 × 16.49 = 907
  // Hz. The last band has no upper limit.
  std::array<const char*, 4> frequencies;
};

// The order of the two lists below is itself tested. A text added to the display has to be added
// at the same place here.
TEST(BandDisplay, TextsInDrawingOrderAtTheirAnchors) {
  const std::array kRows = {
      PitchRow{"no pitch: 55 Hz", 0, {"55–78 Hz", "78–246 Hz", "246–907 Hz", "907 Hz +"}},
      PitchRow{
          "a band pitch of 110 Hz", 110, {"110–156 Hz", "156–492 Hz", "492–1814 Hz", "1814 Hz +"}},
  };
  using tessork::Anchor;
  for (const PitchRow& row : kRows) {
    SCOPED_TRACE(row.name);
    BandFixture d;
    d.state.band_pitch = row.band_pitch;
    // With depth at 50 the titles read +3.5 and -2.5, not 6 and -6, so a title that showed these
    // gains directly would fail.
    d.state.gains = {6, 0, -6, 0};
    d.settings.depth = 50;
    d.frame();
    const BandGeometry g = d.geometry();
    const float x0 = d.rect.min.x;
    const float x1 = d.rect.max.x;
    const float y0 = d.y0();
    const float bottom = g.plot().max.y;

    // A TextReader sees a single font, so the texts in regular10 and regular11 are listed and read
    // separately; the order between the two fonts is not checked.
    std::vector<Placed> small;
    const std::array<const char*, 4> strips = {"BAND 1 · 1", "BAND 2 · 2–4", "BAND 3 · 5–16",
                                               "BAND 4 · 17+"};
    for (int k = 0; k < 4; ++k) {
      const tessork::Span s = g.strip(k);
      small.push_back({strips[static_cast<std::size_t>(k)],
                       {(s.from + s.to) / 2, y0 + 38},
                       Anchor::BottomCentre,
                       kBandColours[static_cast<std::size_t>(k)]});
    }
    for (const int j : {1, 2, 3, 4, 5, 6, 7, 8, 16, 32, 64}) {
      small.push_back({std::to_string(j), {g.x(j), y0 + 65}, Anchor::TopCentre, kTextGrey});
    }
    // The bottom of the plot, -84 dB, has no label.
    for (const int v : {0, -12, -24, -36, -48, -60, -72}) {
      small.push_back({std::to_string(v),
                       {x0 + 8, g.level_y(static_cast<float>(v))},
                       Anchor::LeftMiddle,
                       kTextDim});
    }
    // The gain scale spreads 48 dB over the plot's height: +12 sits (12 + 24) / 48 = 0.75 of the
    // way up, and 0, the line the gain bars start from, in the middle and in the lighter grey.
    const float t = g.plot().min.y;
    const float h = g.plot().height();
    small.push_back({"+24", {x1 - 8, t}, Anchor::RightMiddle, kTextDim});
    small.push_back({"+12", {x1 - 8, bottom - 0.75f * h}, Anchor::RightMiddle, kTextDim});
    small.push_back({"0", {x1 - 8, bottom - 0.5f * h}, Anchor::RightMiddle, kTextGrey});
    small.push_back({"-12", {x1 - 8, bottom - 0.25f * h}, Anchor::RightMiddle, kTextDim});
    small.push_back({"-24", {x1 - 8, bottom}, Anchor::RightMiddle, kTextDim});
    for (int k = 0; k < 4; ++k) {
      const float centre = g.column_left(k) + g.column_width() / 2;
      small.push_back({row.frequencies[static_cast<std::size_t>(k)],
                       {centre, bottom + 20},
                       Anchor::TopCentre,
                       kTextGrey});
    }
    expect_texts(d.list(), *d.ui.fonts.regular10, small);

    std::vector<Placed> titles;
    const std::array<const char*, 4> values = {"1 · +3.5 dB", "2–4 · +0.0 dB", "5–16 · -2.5 dB",
                                               "17+ · +0.0 dB"};
    for (int k = 0; k < 4; ++k) {
      const float centre = g.column_left(k) + g.column_width() / 2;
      titles.push_back({values[static_cast<std::size_t>(k)],
                        {centre, bottom + 6},
                        Anchor::TopCentre,
                        kBandColours[static_cast<std::size_t>(k)]});
    }
    // Drawn after the four values, though it stands above them.
    titles.push_back({"LEVEL dB · GAIN dB", {x1 - 8, y0 + 80}, Anchor::TopRight, kTextGrey});
    titles.push_back({"HARMONIC", {x0 + 8, y0 + 6}, Anchor::TopLeft, kTextGrey});
    expect_texts(d.list(), *d.ui.fonts.regular11, titles);
  }
}

// Over narrow strips "BAND 2 · 8" shortens to the harmonic range alone, and disappears where even
// that would run into its neighbour. The displays are as wide as the page's at 1040 and 960 px,
// and one narrower than any page has.
TEST(BandDisplay, StripLabelsNeverOverlap) {
  struct Row {
    const char* name;
    std::array<std::uint32_t, 3> edges;
    float width;
    std::array<const char*, 4> labels;  // nullptr: hidden
  };
  // At 744 px an octave takes 712 / 6 = 118.7 px. With edges 7, 8, 9 the centres of bands 2 and 3
  // are 20.3 px apart, and less the gap of 4 that leaves 16.3 px: enough for "8", too little for
  // "BAND 2 · 8". With 8, 9, 10 at 300 px they are 6.8 px apart, and the 2.8 px left do not hold
  // even one digit.
  const std::array kRows = {
      Row{"7, 8, 9", {7, 8, 9}, 744, {"BAND 1 · 1–7", "8", "9", "BAND 4 · 10+"}},
      Row{"7, 8, 9, narrow", {7, 8, 9}, 664, {"BAND 1 · 1–7", "8", "9", "BAND 4 · 10+"}},
      Row{"1, 2, 3", {1, 2, 3}, 744, {"BAND 1 · 1", "BAND 2 · 2", "BAND 3 · 3", "BAND 4 · 4+"}},
      Row{"1, 2, 3, narrow",
          {1, 2, 3},
          664,
          {"BAND 1 · 1", "BAND 2 · 2", "BAND 3 · 3", "BAND 4 · 4+"}},
      Row{"8, 16, 48",
          {8, 16, 48},
          744,
          {"BAND 1 · 1–8", "BAND 2 · 9–16", "BAND 3 · 17–48", "BAND 4 · 49+"}},
      Row{"8, 16, 48, narrow",
          {8, 16, 48},
          664,
          {"BAND 1 · 1–8", "BAND 2 · 9–16", "BAND 3 · 17–48", "BAND 4 · 49+"}},
      Row{"8, 9, 10 on a display too narrow even for the ranges",
          {8, 9, 10},
          300,
          {"BAND 1 · 1–8", nullptr, nullptr, "BAND 4 · 11+"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    BandFixture d({{20, 30}, {20 + row.width, 360}});
    d.settings.low = row.edges[0];
    d.settings.mid = row.edges[1];
    d.settings.high = row.edges[2];
    d.frame();
    const ImFont& font = *d.ui.fonts.regular10;
    TextReader reader(d.list(), font);
    std::vector<ui::Rect> boxes;
    for (std::size_t k = 0; k < row.labels.size(); ++k) {
      // Nothing is read for a hidden label. If it were drawn after all, the next read would get
      // its glyphs and fail.
      if (row.labels[k] == nullptr) continue;
      SCOPED_TRACE(row.labels[k]);
      const std::optional<DrawnText> label = reader.next(row.labels[k]);
      ASSERT_TRUE(label.has_value());
      EXPECT_EQ(label->glyphs, ui::test::visible_glyphs(font, row.labels[k]));
      EXPECT_EQ(label->colour, kBandColours[k]);
      EXPECT_LE(label->box.max.y, d.y0() + 38);
      boxes.push_back(label->box);
    }
    // The ruler's first number follows the strip labels. A surplus label after the last expected
    // one would stand here in a band colour instead of grey.
    const std::optional<DrawnText> ruler = reader.next("1");
    ASSERT_TRUE(ruler.has_value());
    EXPECT_EQ(ruler->colour, kTextGrey) << "no other strip label";
    // The boxes were collected from left to right, so comparing neighbours is enough. Boxes that
    // merely touch fail too.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
      EXPECT_LT(boxes[i].max.x, boxes[i + 1].min.x) << "labels " << i << " and the next";
    }
    // front() and back() need a box: the rows all show bands 1 and 4, and a label that was not
    // found has already ended the test.
    EXPECT_GE(boxes.front().min.x, d.rect.min.x);
    EXPECT_LE(boxes.back().max.x, d.rect.max.x);
  }
}

TEST(BandDisplay, LevelBarsRiseFromTheBottom) {
  struct Row {
    const char* name;
    float level;
    bool bar;
    float top;  // y from the display's top
  };
  // 84 dB over 200 px make 2.38 px per dB. A level of -83.85 rises 0.36 px and draws nothing,
  // -83.7 rises 0.71 px and draws a bar. Above 0 dB the bar stops at the plot's top, 96, and NaN
  // draws no bar.
  constexpr std::array kRows = {
      Row{"silence", -120, false, 0},
      Row{"-84 dB: the bottom", -84, false, 0},
      Row{"under half a pixel", -83.85f, false, 0},
      Row{"over half a pixel", -83.7f, true, 296 - 200 * 0.3f / 84},
      Row{"upward threshold", -42, true, 196},
      Row{"0 dB", 0, true, 96},
      Row{"above 0 dB fills the plot", 9, true, 96},
      Row{"NaN", NAN, false, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    BandFixture d;
    d.state.levels = {row.level, row.level, row.level, row.level};
    d.frame();
    const BandGeometry g = d.geometry();
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const ui::Rect column = column_region(g, k, kLevelSpan);
      const std::optional<ui::Rect> bar = bounds_in(d.list(), kLevelBar, column);
      // Ends the test at a bar that is missing or should not be there, before its size is
      // compared.
      ASSERT_EQ(bar.has_value(), row.bar);
      if (row.bar) expect_rect(bar, {{column.min.x, d.y0() + row.top}, column.max});
    }
  }
}

TEST(BandDisplay, ThresholdLinesShowUnlessTheirAmountIsZero) {
  struct Row {
    const char* name;
    float upward;
    float downward;
  };
  // An amount of 0.1 still shows the line: it disappears at zero itself, not where the amount
  // would round to 0 %.
  constexpr std::array kRows = {Row{"both", 100, 100}, Row{"upward 0 %", 0, 100},
                                Row{"downward 0 %", 100, 0}, Row{"neither", 0, 0},
                                Row{"barely on", 0.1f, 0.1f}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    BandFixture d;
    d.settings.upward = row.upward;
    d.settings.downward = row.downward;
    d.state.levels = {-20, -20, -20, -20};  // the bars lie under the lines
    d.frame();
    const BandGeometry g = d.geometry();
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const ui::Rect span = column_region(g, k, kThresholdSpan);
      const std::optional<ui::Rect> pink = bounds_in(d.list(), kDownward, span);
      const std::optional<ui::Rect> blue = bounds_in(d.list(), kUpward, span);
      ASSERT_EQ(pink.has_value(), row.downward > 0);
      ASSERT_EQ(blue.has_value(), row.upward > 0);
      // One pixel row at -30 dB (y0 + 167.14) and at -42 dB (y0 + 196).
      if (pink) expect_rect(pink, {{span.min.x, d.y0() + 167}, {span.max.x, d.y0() + 168}});
      if (blue) expect_rect(blue, {{span.min.x, d.y0() + 196}, {span.max.x, d.y0() + 197}});
    }
  }
}

// The compressor's gain and the band gain both count: 24 and 24 pass the scale and stop at its
// end, 96. A cut of 6 dB ends at 196 + 25 = 221. The least bar is a pixel: 0.2 dB would be 0.83 px
// and is left out, 0.3 dB is 1.25 px and shows.
TEST(BandDisplay, GainBarsFromTheZeroLine) {
  // The directions differ in colour as well as in side: cuts are pink and lifts blue.
  enum class Bar { None, CutBelow, LiftAbove };
  struct Row {
    const char* name;
    float compressor;
    float band_gain;
    float depth;
    Bar bar;
    float end;  // y of the bar's far end from the display's top
  };
  // The gain scale: 0 dB at y0 + 196, 25/6 px per dB.
  constexpr std::array kRows = {
      Row{"0 dB", 0, 0, 50, Bar::None, 0},
      Row{"0.2 dB moves it under a pixel", 0.2f, 0, 100, Bar::None, 0},
      Row{"-0.2 dB moves it under a pixel", 0, -0.2f, 100, Bar::None, 0},
      Row{"0.3 dB", 0.3f, 0, 100, Bar::LiftAbove, 196 - 1.25f},
      Row{"a cut", -6, 0, 100, Bar::CutBelow, 221},
      Row{"a lift", 6, 0, 100, Bar::LiftAbove, 171},
      Row{"band gain alone", 0, 12, 100, Bar::LiftAbove, 146},
      Row{"beyond +24 stops at the top", 24, 24, 100, Bar::LiftAbove, 96},
      Row{"beyond -24 stops at the bottom", -24, -24, 100, Bar::CutBelow, 296},
      Row{"depth 0 hides a lift", 24, 24, 0, Bar::None, 0},
      Row{"depth 0 hides a cut", -24, -24, 0, Bar::None, 0},
      Row{"NaN band gain", 6, NAN, 100, Bar::None, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    BandFixture d;
    // The four bands get the same values, so a row has to hold in all the columns.
    d.settings.gains = {row.band_gain, row.band_gain, row.band_gain, row.band_gain};
    d.settings.depth = row.depth;
    d.state.gains = {row.compressor, row.compressor, row.compressor, row.compressor};
    d.frame();
    const BandGeometry g = d.geometry();
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      // The line is expected under a bar as well, since painting over it does not take its
      // vertices out of the list.
      const ui::Rect zero = column_region(g, k, kZeroSpan);
      expect_rect(bounds_in(d.list(), kOutline, zero),
                  {{zero.min.x, d.y0() + 196}, {zero.max.x, d.y0() + 197}});
      const ui::Rect span = column_region(g, k, kGainSpan);
      // The labels and values of bands 1 and 3 use this same pink and blue. They lie outside the
      // plot, so the region leaves them out.
      const std::optional<ui::Rect> cut = bounds_in(d.list(), kPink, span);
      const std::optional<ui::Rect> lift = bounds_in(d.list(), kBlue, span);
      ASSERT_EQ(cut.has_value(), row.bar == Bar::CutBelow);
      ASSERT_EQ(lift.has_value(), row.bar == Bar::LiftAbove);
      if (cut) expect_rect(cut, {{span.min.x, d.y0() + 196}, {span.max.x, d.y0() + row.end}});
      if (lift) expect_rect(lift, {{span.min.x, d.y0() + row.end}, {span.max.x, d.y0() + 196}});
    }
  }
}

// Depth covers the band gain as well as the compressor's. Band 2 adds up to -44 dB, and -44 × 0 is
// a negative zero in floating point, which would print as -0.0; the text has to read +0.0 all the
// same.
TEST(BandDisplay, DepthZeroShowsEveryGainAtZero) {
  BandFixture d;
  d.settings.depth = 0;
  d.settings.gains = {24, -24, 7.5f, -3};
  d.state.gains = {18, -20, 0.5f, 24};
  d.frame();
  // The four values are the first texts in this font; the titles after them stay unread.
  TextReader values(d.list(), *d.ui.fonts.regular11);
  for (const char* expected : {"1 · +0.0 dB", "2–4 · +0.0 dB", "5–16 · +0.0 dB", "17+ · +0.0 dB"}) {
    SCOPED_TRACE(expected);
    const std::optional<DrawnText> drawn = values.next(expected);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->glyphs, ui::test::visible_glyphs(*d.ui.fonts.regular11, expected));
  }
}

TEST(BandDisplay, LevelGridLines) {
  BandFixture d;
  d.frame();
  const BandGeometry g = d.geometry();
  for (const int v : {0, -12, -24, -36, -48, -60, -72}) {
    SCOPED_TRACE(v);
    // A line fills the pixel row that contains its level.
    const float row = std::floor(g.level_y(static_cast<float>(v)));
    // Vertices outside the region are dropped, so a line that ran past the plot's sides would not
    // be found and would fail.
    const ui::Rect region{{g.plot().min.x, row}, {g.plot().max.x, row + 1}};
    expect_rect(bounds_in(d.list(), kGrid, region), region);
  }
  // -78 dB is 14 px below the line at -72, out of reach of the 3 px margin.
  EXPECT_FALSE(bounds_in(d.list(), kGrid, {{0, g.level_y(-78) - 3}, {1040, g.level_y(-78) + 3}}))
      << "no line below -72 dB";
}

}  // namespace
