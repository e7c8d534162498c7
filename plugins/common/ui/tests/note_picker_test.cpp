/*
 * Draws the note picker in a headless Dear ImGui frame, clicks it and checks the note, the
 * returned rectangles and the draw list. A Picker keeps the pitch and the last layout between
 * frames, so a test draws once before it takes a click position from that layout. Notes are MIDI
 * numbers with C0 at 12 and C5 at 72. Checks on looks read glyphs and vertex colours from the
 * window's draw list.
 */
#include "common/ui/note_picker.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/ui_frame.h"

namespace {

using ui::Rect;
using ui::test::UiFrame;

constexpr ImU32 kSelectionFill = IM_COL32(0x6E, 0x06, 0x2E, 255);
constexpr ImU32 kPink = IM_COL32(0xFF, 0x01, 0x60, 255);

struct Picker {
  explicit Picker(std::uint8_t note, bool octave = true) : octave_row(octave) { pitch.note = note; }

  // The callback captures this and writes pitch and layout, so the Picker must stay alive and in
  // place while a frame runs.
  fw::HeadlessFrame::Draw draw() {
    return [this] {
      ui::test::in_window([this] {
        ImGui::SetCursorScreenPos(ImVec2(40, 30));
        layout = ui::note_picker(ui.fonts, pitch, octave_row);
      });
    };
  }
  void frame() { ui.frame.frame(draw()); }
  // r may refer into layout, which drawing overwrites, so the centre is worked out before the
  // click draws anything.
  void click(const Rect& r) {
    ui.frame.click(ImVec2((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2), draw());
  }
  // Dereferences the search result at once, so a frame must have been drawn first.
  const ImDrawList& list() { return *ui::test::find_list(ui.frame.draw_data(), "##test"); }

  // Without antialiasing, shapes get no soft fringe vertices, so their edges can be compared with
  // exact equality.
  UiFrame ui{{1040, 650}, ui::test::Antialiasing::Off};
  dsp::Pitch pitch;
  bool octave_row;
  ui::NotePickerLayout layout{};
};

// Both markers are negative so that they can't collide with a pitch class.
constexpr int kMinus = -1;
constexpr int kPlus = -2;

struct ClickRow {
  const char* name;
  std::uint8_t start;
  int target;  // a pitch class 0..11, kMinus or kPlus
  std::uint8_t expected;
};

// The two kinds of click treat the limits differently. An octave step that would leave 12..72 is
// refused: D#4 is 63, 63 + 12 = 75, so it stays 63. A class click keeps the octave and is then
// held at the top: B from C5 is 72 + 11 = 83, which becomes 72.
constexpr std::array kClicks = {
    ClickRow{"C0 −: nothing below C0", 12, kMinus, 12},
    ClickRow{"C1 −: C0", 24, kMinus, 12},
    ClickRow{"F1 −: F0", 29, kMinus, 17},
    ClickRow{"B0 −: would be B-1", 23, kMinus, 23},
    ClickRow{"C4 +: C5", 60, kPlus, 72},
    ClickRow{"D#4 +: D#5 is past C5", 63, kPlus, 63},
    ClickRow{"C5 +: nothing above C5", 72, kPlus, 72},
    ClickRow{"F1 +: F2", 29, kPlus, 41},
    ClickRow{"A#4, B: B4", 70, 11, 71},
    ClickRow{"C5, B: B5 is held at C5", 72, 11, 72},
    ClickRow{"F1, C: the octave stays", 29, 0, 24},
    ClickRow{"C0, C#: C#0", 12, 1, 13},
    ClickRow{"F1, F: unchanged", 29, 5, 29},
};

TEST(NotePicker, ClicksKeepTheNoteBetweenC0AndC5) {
  for (const ClickRow& row : kClicks) {
    SCOPED_TRACE(row.name);
    Picker p(row.start);
    p.frame();
    const Rect& target = row.target == kMinus ? p.layout.octave_down
                         : row.target == kPlus
                             ? p.layout.octave_up
                             : p.layout.classes[static_cast<std::size_t>(row.target)];
    p.click(target);
    EXPECT_EQ(p.pitch.note, row.expected);
  }
}

TEST(NotePicker, ClassesAreTwoRowsOfSixThirtyByTwentyTwo) {
  Picker p(29);
  p.frame();
  const ImFont& font = *p.ui.fonts.regular16;
  const std::u32string drawn = ui::test::drawn_glyphs(p.list(), font);
  // Only the start is compared because the octave row draws its signs and the note name in the
  // same font afterwards.
  EXPECT_TRUE(drawn.starts_with(ui::test::visible_glyphs(font, "CC#DD#EFF#GG#AA#B")));
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const Rect& r = p.layout.classes[i];
    EXPECT_EQ(r.width(), 30);
    EXPECT_EQ(r.height(), 22);
    // The origin 40, 30 is the cursor position set in draw(). Columns step by 30 + 10 and rows by
    // 22 + 8, so class 7 (G) is in column 1 of row 1, at 80, 60.
    EXPECT_EQ(r.min.x, 40 + static_cast<float>(i % 6) * 40);
    EXPECT_EQ(r.min.y, 30 + static_cast<float>(i / 6) * 30);
  }
}

TEST(NotePicker, TheNotesClassShowsSelected) {
  for (const std::uint8_t note : {12, 29, 70, 72}) {
    SCOPED_TRACE(note);
    Picker p(note);
    p.ui.frame.leave();
    p.frame();
    const std::optional<Rect> selected = ui::test::bounds_of_colour(p.list(), kSelectionFill);
    ASSERT_TRUE(selected.has_value());
    // The class is the remainder by 12: 29 gives 5 (F) and 70 gives 10 (A#), while 12 and 72 both
    // give 0 (C).
    const Rect& expected = p.layout.classes[note % 12];
    EXPECT_EQ(selected->min.x, expected.min.x);
    EXPECT_EQ(selected->max.x, expected.max.x);
    EXPECT_EQ(selected->min.y, expected.min.y);
  }
}

TEST(NotePicker, OctaveRowShowsTheOctaveAndTheNoteName) {
  struct Row {
    std::uint8_t note;
    const char* octave;
    const char* name;
  };
  constexpr std::array kRows = {Row{12, "0", "C0"}, Row{29, "1", "F1"}, Row{70, "4", "A#4"},
                                Row{72, "5", "C5"}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Picker p(row.note);
    p.ui.frame.leave();
    p.frame();
    const ImFont& mono = *p.ui.fonts.mono12;
    // The octave is note / 12 - 1, so 70 gives 5 - 1 = 4. The digit is the only text in the mono
    // font, which allows a full match.
    EXPECT_EQ(ui::test::drawn_glyphs(p.list(), mono), ui::test::visible_glyphs(mono, row.octave));
    const ImFont& body = *p.ui.fonts.regular16;
    EXPECT_TRUE(ui::test::drawn_glyphs(p.list(), body)
                    .ends_with(ui::test::visible_glyphs(body, std::string("−+") + row.name)));
    // Right of "+" only the name is drawn, in pink.
    bool pink_name = false;
    // The glyph comparison above says nothing about colour, so this looks for pink vertices. The
    // extra pixel keeps the edge of the "+" button out of the search.
    for (const ImDrawVert& v : p.list().VtxBuffer)
      pink_name |= v.col == kPink && v.pos.x > p.layout.octave_up.max.x + 1;
    EXPECT_TRUE(pink_name);
    const ImFont& label = *p.ui.fonts.regular11;
    EXPECT_EQ(ui::test::drawn_glyphs(p.list(), label), ui::test::visible_glyphs(label, "OCTAVE"));
  }
}

TEST(NotePicker, WithoutTheOctaveRowOnlyTheClassesShow) {
  Picker p(29, false);
  p.frame();
  // An absent octave row leaves its rectangles empty, so callers can tell by the zero width. The
  // two fonts checked below are the ones used for the octave digit and its label.
  EXPECT_EQ(p.layout.octave_down.width(), 0);
  EXPECT_EQ(p.layout.octave_up.width(), 0);
  EXPECT_TRUE(ui::test::drawn_glyphs(p.list(), *p.ui.fonts.mono12).empty());
  EXPECT_TRUE(ui::test::drawn_glyphs(p.list(), *p.ui.fonts.regular11).empty());
}

}  // namespace
