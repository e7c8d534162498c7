/*
 * Runs the page headless and checks what its left card shows and does: note readout, pitch and
 * status lines, split presets and snap toggle. Table rows are written into the fixture's settings
 * and state, a frame is drawn, and the result is read back as layout rectangles and as glyphs and
 * vertex colours in the "##page" draw list. Both describe the last frame only, so inputs go in
 * before frame(), and a click needs an earlier frame whose layout tells where to aim.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/ui/tests/draw_list_probe.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using dsp::Scale;
using tessork::Source;
using tessork::View;
using tessork::test::centre;
using tessork::test::PageFixture;

constexpr ImU32 kTextBright = IM_COL32(0xE8, 0xE9, 0xEC, 255);
constexpr ImU32 kTextDim = IM_COL32(0x46, 0x4A, 0x52, 255);
constexpr ImU32 kSelectionFill = IM_COL32(0x6E, 0x06, 0x2E, 255);

// Looks at vertices, not filled areas: one vertex of exactly this colour more than 1 px inside all
// four sides of `r` is enough. For x from 0 to 100 it must lie strictly between 1 and 99, so a
// shape whose vertices all sit on the border of `r` is not found.
bool has_colour_inside(const ImDrawList& list, ImU32 colour, const ui::Rect& r) {
  for (const ImDrawVert& v : list.VtxBuffer) {
    if (v.col == colour && v.pos.x > r.min.x + 1 && v.pos.x < r.max.x - 1 &&
        v.pos.y > r.min.y + 1 && v.pos.y < r.max.y - 1)
      return true;
  }
  return false;
}

const ImDrawList& page_list(PageFixture& page) {
  return *ui::test::find_list(page.ui.frame.draw_data(), "##page");
}

struct StatusRow {
  const char* name;
  Source source;
  Scale scale;
  // MIDI note number. A fixed note shows with its octave, 29 as F1; a key uses only the pitch
  // class, 58 % 12 = 10, which is A#.
  std::uint8_t note;
  // In samples: 3224 / 48000 Hz is 67.2 ms, shown as 67 ms, and 4410 / 44100 Hz is 100 ms.
  std::uint32_t latency;
  float sample_rate;
  const char* line;
};

// A key is named only when the source is Audio and the scale is not Off. The MIDI row and the
// first fixed-note row set Minor as well, and their text stays free of it.
constexpr std::array kStatusLines = {
    StatusRow{"default at 48 kHz", Source::Audio, Scale::Off, 29, 3224, 48000,
              "67 ms lookahead · detecting pitch"},
    StatusRow{"before activation", Source::Audio, Scale::Off, 29, 0, 48000,
              "0 ms lookahead · detecting pitch"},
    StatusRow{"key A minor", Source::Audio, Scale::Minor, 33, 3224, 48000,
              "67 ms lookahead · detecting pitch, key A minor"},
    StatusRow{"key A# major, root from any octave", Source::Audio, Scale::Major, 58, 4410, 44100,
              "100 ms lookahead · detecting pitch, key A# major"},
    StatusRow{"key F root only", Source::Audio, Scale::RootOnly, 29, 3224, 48000,
              "67 ms lookahead · detecting pitch, key F root only"},
    StatusRow{"MIDI", Source::MIDI, Scale::Minor, 33, 3224, 48000,
              "67 ms lookahead · following MIDI"},
    StatusRow{"fixed note", Source::Note, Scale::Minor, 29, 3224, 48000,
              "67 ms lookahead · fixed on F1"},
    StatusRow{"fixed on C5", Source::Note, Scale::Off, 72, 3224, 48000,
              "67 ms lookahead · fixed on C5"},
};

TEST(NotePanel, StatusLineTellsTheLookaheadAndTheSource) {
  for (const StatusRow& row : kStatusLines) {
    SCOPED_TRACE(row.name);
    PageFixture page;
    page.settings.source = row.source;
    page.settings.pitch.scale = row.scale;
    page.settings.pitch.note = row.note;
    page.state.latency = row.latency;
    page.state.sample_rate = row.sample_rate;
    page.ui.frame.leave();
    page.frame();
    const ImFont& font = *page.ui.fonts.regular12;
    // The presets follow in the same font: the line ends where CLASSIC starts.
    const std::u32string expected =
        ui::test::visible_glyphs(font, std::string(row.line) + "CLASSIC");
    // A substring search, as this font draws other text too. Extra words at the end fail it: ",
    // key A minor" in the MIDI row would come between the line and CLASSIC.
    EXPECT_NE(ui::test::drawn_glyphs(page_list(page), font).find(expected), std::u32string::npos);
    EXPECT_LE(page.layout.note.status_line.max.x, page.layout.note_card.max.x - 14)
        << "wraps inside the card";
  }
}

struct ReadoutRow {
  const char* name;
  // Decides the colour alone: bright while a note is present, dim otherwise. The note name needs a
  // pitch above 0 as well, so a present note without one gives a bright dash.
  bool present;
  // In Hz and printed with one decimal, 43.65 as 43.7. 0 means no pitch so far; a pitch without a
  // present note is the held one.
  float band_pitch;
  std::uint8_t note;
  const char* readout;
  ImU32 colour;
  const char* pitch_line;
};

constexpr std::array kReadouts = {
    ReadoutRow{"a note", true, 43.65f, 29, "F1", kTextBright, "43.7 Hz"},
    ReadoutRow{"a high note", true, 440.0f, 69, "A4", kTextBright, "440.0 Hz"},
    ReadoutRow{"between notes", false, 43.65f, 29, "—", kTextDim, "holding 43.7 Hz"},
    ReadoutRow{"a note but no pitch yet", true, 0.0f, 29, "—", kTextBright,
               "no note yet · edges on 55 Hz"},
    ReadoutRow{"nothing yet", false, 0.0f, 0, "—", kTextDim, "no note yet · edges on 55 Hz"},
};

TEST(NotePanel, ReadoutAndPitchLine) {
  for (const ReadoutRow& row : kReadouts) {
    SCOPED_TRACE(row.name);
    PageFixture page;
    page.state.note_present = row.present;
    page.state.band_pitch = row.band_pitch;
    page.state.note = row.note;
    page.ui.frame.leave();
    page.frame();
    const ImDrawList& list = page_list(page);
    const ImFont& big = *page.ui.fonts.medium54;
    // Equality over the whole list, so the readout has to be the only text on the page in this
    // font; the same goes for the pitch line and mono14 below.
    EXPECT_EQ(ui::test::drawn_glyphs(list, big), ui::test::visible_glyphs(big, row.readout));
    EXPECT_TRUE(has_colour_inside(list, row.colour, page.layout.note.readout));
    const ImFont& mono = *page.ui.fonts.mono14;
    EXPECT_EQ(ui::test::drawn_glyphs(list, mono), ui::test::visible_glyphs(mono, row.pitch_line));
  }
}

// Follows the column downwards. With the card's top at 50, as in the default layout, the readout
// starts at 50 + 14 + 11 + 8 = 83 and ends at 137, and the pitch line starts at 145.
TEST(NotePanel, StacksLabelReadoutPitchAndStatusLines) {
  PageFixture page;
  page.ui.frame.leave();
  page.frame();
  const tessork::NoteReadoutLayout& n = page.layout.note;
  const float left = page.layout.note_card.min.x + 14;
  const float top = page.layout.note_card.min.y + 14;
  EXPECT_EQ(n.readout.min.x, left);
  EXPECT_EQ(n.readout.min.y, top + 11 + 8);  // the 11 px section label, then item spacing
  EXPECT_EQ(n.readout.height(), 54);
  EXPECT_EQ(n.pitch_line.min.y, n.readout.max.y + 8);
  EXPECT_EQ(n.status_line.min.y, n.pitch_line.max.y + 8 + 6);
  // SPLITS' label, then the first row of presets.
  EXPECT_EQ(page.layout.splits.presets[0].min.y, n.status_line.max.y + 8 + 14 + 11 + 8);
  EXPECT_EQ(page.layout.splits.presets[0].min.x, left);
}

// Read in two directions: kPresetMatches sets the edges and expects `selected` to light up, while
// kClicks presses button `selected` and expects the edges.
struct PresetRow {
  const char* name;
  std::uint32_t low, mid, high;
  int selected;  // -1: none
};

// Normalising lifts low to at least 1, then mid and high to at least one above the edge before:
// 8/2/3 becomes 8, max(2, 9) = 9, max(3, 10) = 10.
constexpr std::array kPresetMatches = {
    PresetRow{"1/4/16 is CLASSIC", 1, 4, 16, 0},
    PresetRow{"2/6/24 is SUB + BODY", 2, 6, 24, 1},
    PresetRow{"1/2/8 is TIGHT", 1, 2, 8, 2},
    PresetRow{"1/3/32 is WIDE TOP", 1, 3, 32, 3},
    PresetRow{"1/4/17 is none", 1, 4, 17, -1},
    PresetRow{"8/2/3 normalises to 8/9/10: none", 8, 2, 3, -1},
    PresetRow{"0/4/16 normalises to 1/4/16: CLASSIC", 0, 4, 16, 0},
    PresetRow{"2/1/5 normalises to 2/3/5: none", 2, 1, 5, -1},
};

TEST(SplitsPanel, APresetShowsSelectedExactlyWhenTheNormalisedEdgesMatch) {
  for (const PresetRow& row : kPresetMatches) {
    SCOPED_TRACE(row.name);
    PageFixture page;
    page.settings.low = row.low;
    page.settings.mid = row.mid;
    page.settings.high = row.high;
    page.ui.frame.leave();
    page.frame();
    for (std::size_t i = 0; i < tessork::kPresetCount; ++i) {
      SCOPED_TRACE(i);
      // Tested for each index, so a second lit preset fails too; with `selected` at -1 no index
      // matches and all must stay unlit.
      EXPECT_EQ(has_colour_inside(page_list(page), kSelectionFill, page.layout.splits.presets[i]),
                static_cast<int>(i) == row.selected);
    }
  }
}

TEST(SplitsPanel, ClickingAPresetWritesItsEdges) {
  constexpr std::array kClicks = {
      PresetRow{"SUB + BODY", 2, 6, 24, 1},    PresetRow{"TIGHT", 1, 2, 8, 2},
      PresetRow{"WIDE TOP", 1, 3, 32, 3},      PresetRow{"CLASSIC", 1, 4, 16, 0},
      PresetRow{"CLASSIC again", 1, 4, 16, 0},
  };
  PageFixture page;
  // None of 8, 2, 3 equals its counterpart in the first click's 2/6/24, so that click has to write
  // all three edges.
  page.settings.low = 8;
  page.settings.mid = 2;
  page.settings.high = 3;
  page.frame();
  // One page serves all rows, so each click starts from the edges the last one wrote. The final
  // row clicks the preset already selected, which must keep its edges and not switch off.
  for (const PresetRow& row : kClicks) {
    SCOPED_TRACE(row.name);
    page.click(centre(page.layout.splits.presets[static_cast<std::size_t>(row.selected)]));
    EXPECT_EQ(page.settings.low, row.low);
    EXPECT_EQ(page.settings.mid, row.mid);
    EXPECT_EQ(page.settings.high, row.high);
  }
}

TEST(SplitsPanel, PresetsWrapInsideTheCardInButtonOrder) {
  PageFixture page;
  page.ui.frame.leave();
  page.frame();
  const auto& p = page.layout.splits.presets;
  const float right = page.layout.note_card.min.x + 14 + 210;
  // Top of the current row, moved down at each wrap, so that a third row would be measured from
  // the second and not from the first.
  float row_top = p[0].min.y;
  for (std::size_t i = 0; i < p.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(p[i].max.x, right);
    EXPECT_EQ(p[i].height(), 24);  // 12 px text
    if (i == 0) continue;
    if (p[i].min.y == row_top) {
      EXPECT_EQ(p[i].min.x, p[i - 1].max.x + 10);
    } else {
      // It moved down because it did not fit after the previous one.
      EXPECT_GT(p[i - 1].max.x + 10 + p[i].width(), right);
      EXPECT_EQ(p[i].min.y, row_top + 24 + 8);
      EXPECT_EQ(p[i].min.x, p[0].min.x);
      row_top = p[i].min.y;
    }
  }
  EXPECT_GT(row_top, p[0].min.y) << "four presets do not fit in 210 px";
}

struct HintRow {
  const char* name;
  int preset;  // -1: SNAP TO SEMITONE
  const char* hint;
};

constexpr std::array kHints = {
    HintRow{"CLASSIC", 0, "Fundamental alone, body 2–4, mids 5–16, top 17 and up."},
    HintRow{"SUB + BODY", 1, "Harmonics 1–2 together, so the octave stays locked to the sub."},
    HintRow{"TIGHT", 2, "Narrow low bands for close control of the first harmonics."},
    HintRow{"WIDE TOP", 3, "One big mid band, a top that starts high: fizz only."},
    HintRow{"SNAP TO SEMITONE", -1,
            "Round the detected pitch. Off keeps the level window on the real period, which is "
            "steadier on detuned patches."},
};

// `snap` holds a value only in the ADVANCED view, so for -1 a frame of that view must have been
// drawn.
ui::Rect hint_target(const PageFixture& page, int preset) {
  return preset < 0 ? *page.layout.splits.snap
                    : page.layout.splits.presets[static_cast<std::size_t>(preset)];
}

TEST(SplitsPanel, HoveringOrFocusingAControlPutsItsTextInTheHintLine) {
  for (const HintRow& row : kHints) {
    SCOPED_TRACE(row.name);
    PageFixture page;
    page.state.view = View::Advanced;
    page.frame();
    page.hover(centre(hint_target(page, row.preset)));
    EXPECT_EQ(page.state.hint, row.hint) << "hovered";

    // A click leaves it focused: the hint stays after the pointer leaves, until a click on
    // empty page takes the focus away.
    page.click(centre(hint_target(page, row.preset)));
    page.hover(ImVec2(600, 630));
    EXPECT_EQ(page.state.hint, row.hint) << "focused";
    page.click(ImVec2(600, 630));
    EXPECT_EQ(page.state.hint, tessork::kDefaultHint) << "after a click on empty page";
  }
}

TEST(SplitsPanel, SnapToggleOnlyInAdvancedAndAClickInvertsSnap) {
  PageFixture page;
  page.frame();
  EXPECT_FALSE(page.layout.splits.snap.has_value()) << "MAIN shows presets only";
  page.state.view = View::Advanced;
  page.frame();
  ASSERT_TRUE(page.layout.splits.snap.has_value());
  const ui::Rect last_preset = page.layout.splits.presets.back();
  EXPECT_EQ(page.layout.splits.snap->min.y, last_preset.max.y + 8 + 10);
  EXPECT_EQ(page.layout.splits.snap->height(), 25);  // 13 px text
  // Snap starts off and carries over from click to click, so the clicks must give on, off, on.
  for (const bool expected : {true, false, true}) {
    SCOPED_TRACE(expected);
    page.click(centre(*page.layout.splits.snap));
    EXPECT_EQ(page.settings.snap, expected);
    page.ui.frame.leave();
    page.frame();
    EXPECT_EQ(has_colour_inside(page_list(page), kSelectionFill, *page.layout.splits.snap),
              expected);
  }
}

}  // namespace
