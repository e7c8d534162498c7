/*
 * Drives the row of knobs through whole page frames and checks what is shown, where it sits and
 * how input changes the settings. kKnobs is the shared table of expectations, and value() links a
 * row to the setting it controls. Tests change the settings or view, run a frame so that
 * page.layout is filled, then aim the pointer at rectangles from that layout. Results are read
 * back from the settings, the hint and the glyphs in the draw list.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "common/ui/tests/draw_list_probe.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::Knob;
using tessork::Settings;
using tessork::View;
using tessork::test::centre;
using tessork::test::PageFixture;

// What one knob should look like and do. Exactly one way of finding its value applies: a row with
// a field has band -1, and a row without one uses band as an index into Settings::gains.
struct KnobRow {
  Knob knob;
  const char* label;
  float Settings::*field;  // nullptr for a band gain
  int band;
  float min;
  float max;
  float reset;
  const char* unit;
  float size;
  bool main;  // also shown in MAIN
  const char* help;
};

// The rows must follow the order of the Knob values, because the typing test uses a Knob as an
// index here. They must also follow drawing order, since the label test joins the texts in this
// sequence.
constexpr std::array kKnobs = {
    KnobRow{Knob::Drive, "Drive", &Settings::drive, -1, -24, 24, 0, " dB", 64, true,
            "Pushes the band levels against the thresholds: more drive, more squash. It does not "
            "change the level by itself."},
    KnobRow{Knob::Depth, "Depth", &Settings::depth, -1, 0, 100, 50, " %", 64, true,
            "How much of the compression is applied. 0 % is a clean crossover sum."},
    KnobRow{Knob::Upward, "Upward", &Settings::upward, -1, 0, 100, 100, " %", 64, true,
            "Lift for bands below the upward threshold: brings up quiet harmonics."},
    KnobRow{Knob::Downward, "Downward", &Settings::downward, -1, 0, 100, 100, " %", 64, true,
            "Cut for bands above the downward threshold: holds loud harmonics down."},
    KnobRow{Knob::Time, "Time", &Settings::time, -1, 10, 1000, 100, " %", 64, true,
            "Scales every attack and release. Lower bands are slower than higher ones."},
    KnobRow{Knob::Band1, "Band 1", nullptr, 0, -24, 24, 0, " dB", 54, false,
            "Gain of band 1 (harmonics 1) after its compressor, scaled by Depth."},
    KnobRow{Knob::Band2, "Band 2", nullptr, 1, -24, 24, 0, " dB", 54, false,
            "Gain of band 2 (harmonics 2–4) after its compressor, scaled by Depth."},
    KnobRow{Knob::Band3, "Band 3", nullptr, 2, -24, 24, 0, " dB", 54, false,
            "Gain of band 3 (harmonics 5–16) after its compressor, scaled by Depth."},
    KnobRow{Knob::Band4, "Band 4", nullptr, 3, -24, 24, 0, " dB", 54, false,
            "Gain of band 4 (harmonics 17+) after its compressor, scaled by Depth."},
    KnobRow{Knob::Smooth, "Smooth", &Settings::smooth, -1, 0, 100, 10, " ms", 54, false,
            "Retune time for slides and bends. New notes always retune at once."},
    KnobRow{Knob::Gate, "Gate", &Settings::gate, -1, -60, -20, -42, " dB", 54, false,
            "Input level that counts as a note. Raise it if tails retrigger."},
    KnobRow{Knob::Output, "Output", &Settings::output, -1, -24, 24, 0, " dB", 54, true,
            "Output trim."},
};

// Returns a reference into the settings, so it must not outlive them. The band index is read only
// when field is null, which keeps -1 from being used as an index.
float& value(Settings& s, const KnobRow& row) {
  return row.field != nullptr ? s.*row.field : s.gains[static_cast<std::size_t>(row.band)];
}

// Dereferences an optional without checking it. A frame must already have run in a view that shows
// this knob; in MAIN the band knobs, Smooth and Gate are empty.
const ui::KnobColumnResult& column(const PageFixture& page, Knob k) {
  return *page.layout.knobs[k];
}

// Presses on a knob, moves `dy` px in three frames and releases.
void drag(PageFixture& page, Knob k, float dy) {
  // The start point is read once, before any movement, and the pointer then moves relative to it.
  // The frame between moving and pressing lets the knob see the pointer over it first.
  ImVec2 at = centre(column(page, k).knob.square);
  page.ui.frame.move(at);
  page.frame();
  page.ui.frame.press();
  page.frame();
  for (int i = 0; i < 3; ++i) {
    at.y += dy / 3;
    page.ui.frame.move(at);
    page.frame();
  }
  page.ui.frame.release();
  page.frame();
}

TEST(KnobCard, MainShowsSixColumnsAndAdvancedTwelveInTableOrder) {
  for (const View view : {View::Main, View::Advanced}) {
    SCOPED_TRACE(view == View::Main ? "MAIN" : "ADVANCED");
    PageFixture page;
    page.state.view = view;
    // With the pointer off the page no knob is hovered, so the hint line shows the default text
    // that is searched for below.
    page.ui.frame.leave();
    page.frame();
    std::string labels;
    std::string values;
    int shown = 0;
    for (const KnobRow& row : kKnobs) {
      SCOPED_TRACE(row.label);
      const bool expected = view == View::Advanced || row.main;
      // Hidden knobs must be empty in the layout rather than merely undrawn. This is an assertion
      // because column() would dereference the empty optional next.
      ASSERT_EQ(page.layout.knobs[row.knob].has_value(), expected);
      if (!expected) continue;
      labels += row.label;
      char text[32];
      std::snprintf(text, sizeof text, "%.1f%s", static_cast<double>(value(page.settings, row)),
                    row.unit);
      values += text;
      ++shown;
      EXPECT_EQ(column(page, row.knob).knob.square.width(), row.size);
    }
    const ImDrawList& list = *ui::test::find_list(page.ui.frame.draw_data(), "##page");
    const ImFont& f12 = *page.ui.fonts.regular12;
    // Labels are the last text drawn in the 12 px font, so comparing the end of the glyph run
    // checks their order and also that nothing follows them.
    EXPECT_TRUE(ui::test::drawn_glyphs(list, f12).ends_with(ui::test::visible_glyphs(f12, labels)));
    // The value fields, then the hint line, in the body font.
    const ImFont& f16 = *page.ui.fonts.regular16;
    // Values and hint are searched as one unbroken run, so a missing, extra or reordered value
    // field breaks the match.
    EXPECT_NE(ui::test::drawn_glyphs(list, f16).find(
                  ui::test::visible_glyphs(f16, values + std::string(tessork::kDefaultHint))),
              std::u32string::npos);
    EXPECT_EQ(shown, view == View::Main ? 6 : 12);
  }
}

TEST(KnobCard, ColumnsAreEqualAndEachStackIsCentred) {
  for (const View view : {View::Main, View::Advanced}) {
    for (const float width : {1040.0f, 960.0f}) {
      SCOPED_TRACE(width);
      PageFixture page({width, 650});
      page.state.view = view;
      page.ui.frame.leave();
      page.frame();
      const float left = page.layout.knob_card.min.x + 14;
      const float content = page.layout.knob_card.width() - 28;
      const float n = view == View::Main ? 6 : 12;
      // The gaps of 10 px lie only between columns: content 600 px wide with 6 columns would give
      // (600 - 50) / 6 = 91.67 px each. Widths can be fractional, hence the whole-pixel rounding
      // checked below.
      const float w = (content - 10 * (n - 1)) / n;
      int i = 0;
      for (const auto& c : page.layout.knobs.knobs) {
        // Skipped knobs do not advance i, so it counts visible columns and MAIN's six close up
        // without holes.
        if (!c) continue;
        SCOPED_TRACE(i);
        const float middle = left + static_cast<float>(i) * (w + 10) + w / 2;
        // Centred, then moved left onto whole pixels.
        EXPECT_NEAR(centre(c->knob.square).x, middle, 1.0f);
        EXPECT_NEAR(centre(c->label).x, middle, 1.0f);
        EXPECT_NEAR(centre(c->field).x, middle, 1.0f);
        EXPECT_EQ(c->knob.square.min.x, std::floor(c->knob.square.min.x));
        EXPECT_EQ(c->knob.square.min.y, page.layout.knob_card.min.y + 14);
        EXPECT_EQ(c->label.min.y, c->knob.square.max.y + 8);
        EXPECT_EQ(c->field.min.y, c->label.max.y + 8);
        EXPECT_LE(c->field.width(), w);
        // The stack is knob, label and field with 8 px gaps; its bottom has to leave the card's 14
        // px padding free.
        EXPECT_LE(c->field.max.y, page.layout.knob_card.max.y - 14) << "fits the card";
        ++i;
      }
    }
  }
}

TEST(KnobCard, EveryKnobHasItsRangeAndResetValue) {
  for (const KnobRow& row : kKnobs) {
    SCOPED_TRACE(row.label);
    PageFixture page;
    page.state.view = View::Advanced;
    page.frame();
    // Screen y grows downward, so a negative distance turns the knob up. The second drag starts at
    // the maximum, which means 400 px must cover the entire range. Exact equality shows that the
    // ends are clamped rather than approached.
    drag(page, row.knob, -400);
    EXPECT_EQ(value(page.settings, row), row.max);
    drag(page, row.knob, 400);
    EXPECT_EQ(value(page.settings, row), row.min);
    // A double-click: two clicks within ImGui's double-click time, long enough after the drag's
    // press that they are not taken for its second and third click.
    page.ui.frame.frame(page.draw(), 0.5f);
    const ImVec2 at = centre(column(page, row.knob).knob.square);
    page.click(at);
    page.click(at);
    EXPECT_EQ(value(page.settings, row), row.reset);
  }
}

TEST(KnobCard, AHoveredOrFocusedKnobPutsItsHelpInTheHintLine) {
  for (const KnobRow& row : kKnobs) {
    SCOPED_TRACE(row.label);
    PageFixture page;
    page.state.view = View::Advanced;
    page.frame();
    // A copy, so that the targets stay fixed while the hover and click calls below run further
    // frames.
    const ui::KnobColumnResult c = column(page, row.knob);
    page.hover(centre(c.label));
    EXPECT_EQ(page.state.hint, tessork::kDefaultHint) << "the label alone";
    page.hover(centre(c.field));
    EXPECT_EQ(page.state.hint, tessork::kDefaultHint) << "the value field alone";
    page.hover(centre(c.knob.square));
    EXPECT_EQ(page.state.hint, row.help) << "hovered";
    // The click gives the knob focus. Moving the pointer away afterwards leaves focus as the only
    // reason for the help text to stay.
    page.click(centre(c.knob.square));
    page.hover(ImVec2(600, 630));
    EXPECT_EQ(page.state.hint, row.help) << "focused";
  }
}

TEST(KnobCard, BandHelpFollowsTheNormalisedEdges) {
  struct Row {
    Knob knob;
    const char* help;
  };
  // Stored edges 8, 2, 3 read as 8, 9, 10.
  constexpr std::array kRows = {
      Row{Knob::Band1, "Gain of band 1 (harmonics 1–8) after its compressor, scaled by Depth."},
      Row{Knob::Band2, "Gain of band 2 (harmonics 9) after its compressor, scaled by Depth."},
      Row{Knob::Band3, "Gain of band 3 (harmonics 10) after its compressor, scaled by Depth."},
      Row{Knob::Band4, "Gain of band 4 (harmonics 11+) after its compressor, scaled by Depth."},
  };
  for (const Row& row : kRows) {
    PageFixture page;
    page.settings.low = 8;
    page.settings.mid = 2;
    page.settings.high = 3;
    page.state.view = View::Advanced;
    page.frame();
    page.hover(centre(column(page, row.knob).knob.square));
    EXPECT_EQ(page.state.hint, row.help);
  }
}

TEST(KnobCard, MainHidesSixKnobsWithoutTouchingTheirValues) {
  PageFixture page;
  // Values away from the defaults, so that a reset to the default would be noticed.
  page.settings.gains = {-3, 6, -9, 12};
  page.settings.smooth = 55;
  page.settings.gate = -30;
  const Settings before = page.settings;
  // Each view is entered twice, which covers switching in both directions. Two frames per visit
  // test the switch itself and a frame after it.
  for (const View view : {View::Advanced, View::Main, View::Advanced, View::Main}) {
    page.state.view = view;
    page.ui.frame.leave();
    page.frame();
    page.frame();
    EXPECT_EQ(page.settings.gains, before.gains);
    EXPECT_EQ(page.settings.smooth, before.smooth);
    EXPECT_EQ(page.settings.gate, before.gate);
    EXPECT_EQ(page.layout.knobs[Knob::Gate].has_value(), view == View::Advanced);
  }
}

TEST(KnobCard, ATypedNumberTakesEffectOnceTypingEndsWithinTheRange) {
  struct Row {
    const char* name;
    Knob knob;
    const char* typed;
    int end_key;  // Enter applies, Escape restores
    float expected;
  };
  // Out-of-range numbers are clamped when applied, not rejected: 2500 becomes 1000. The Escape row
  // expects 50, the value Depth had before typing.
  constexpr std::array kRows = {
      Row{"Depth 25", Knob::Depth, "25", ImGuiKey_Enter, 25},
      Row{"Time past its maximum", Knob::Time, "2500", ImGuiKey_Enter, 1000},
      Row{"Drive below its minimum", Knob::Drive, "-99", ImGuiKey_Enter, -24},
      Row{"Gate with a decimal", Knob::Gate, "-37.5", ImGuiKey_Enter, -37.5f},
      Row{"Escape keeps Depth", Knob::Depth, "25", ImGuiKey_Escape, 50},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    PageFixture page;
    // ADVANCED is needed because Gate has no field in MAIN.
    page.state.view = View::Advanced;
    page.frame();
    const KnobRow& k = kKnobs[static_cast<std::size_t>(row.knob)];
    const float before = value(page.settings, k);
    page.click(centre(column(page, row.knob).field));  // a click without a drag types
    // One character per frame, so each partial text is processed before the check. Typing 2500
    // passes through 25 and 250, both valid for Time, and neither may reach the settings.
    for (const char* c = row.typed; *c != '\0'; ++c) {
      page.ui.frame.io().AddInputCharacter(static_cast<unsigned>(*c));
      page.frame();
      // Half a number never reaches the parameters.
      EXPECT_EQ(value(page.settings, k), before) << "while typing";
    }
    page.ui.frame.tap(row.end_key, page.draw());
    EXPECT_EQ(value(page.settings, k), row.expected);
  }
}

}  // namespace
