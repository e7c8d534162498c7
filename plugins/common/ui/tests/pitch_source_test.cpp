/*
 * Exercises the row that chooses where the pitch comes from, and the popup that opens from its
 * chip. Controls holds the source, the pitch and the last layout, and the drawn controls edit the
 * first two in place. Tests draw a frame, aim at a rectangle from the layout, click or hover, and
 * usually draw again before reading what changed on screen. The chip and the popup are optional in
 * the layout: the MIDI source has neither, and the popup's content depends on whether the source
 * is Audio or Note.
 */
#include "common/ui/pitch_source.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "common/ui/tests/draw_list_probe.h"
#include "common/ui/tests/ui_frame.h"

namespace {

using dsp::Scale;
using dsp::Source;
using ui::Rect;
using ui::test::UiFrame;

constexpr ImU32 kSelectionFill = IM_COL32(0x6E, 0x06, 0x2E, 255);
constexpr ImU32 kPink = IM_COL32(0xFF, 0x01, 0x60, 255);

// Looks at vertices, not covered pixels, and leaves out those on the edge of r. A fill whose
// corners lie on or outside r is therefore not found, even if it covers r completely.
bool has_colour_inside(const ImDrawList& list, ImU32 colour, const Rect& r) {
  for (const ImDrawVert& v : list.VtxBuffer) {
    if (v.col == colour && v.pos.x > r.min.x && v.pos.x < r.max.x && v.pos.y > r.min.y &&
        v.pos.y < r.max.y)
      return true;
  }
  return false;
}

ImVec2 centre(const Rect& r) {
  return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
}

// The controls in a header-like row at `left`, with a button elsewhere on the page.
struct Controls {
  explicit Controls(Source s, float left_edge = 100) : source(s), left(left_edge) {}

  // The callback captures this and lets the controls write source and pitch, so the object must
  // not move or end while a frame runs.
  fw::HeadlessFrame::Draw draw() {
    return [this] {
      ui::test::in_window([this] {
        ImGui::PushID("header");
        // Measured before the controls run, because a click handled by them may change source or
        // pitch and with it the chip's text.
        width = ui::pitch_source_width(ui.fonts, source, pitch);
        layout = ui::pitch_source_controls(ui.fonts, ImVec2(left, 20), 26, source, pitch);
        ImGui::PopID();
      });
    };
  }
  void frame() { ui.frame.frame(draw()); }
  void click(ImVec2 at) { ui.frame.click(at, draw()); }
  // The second frame is needed because Dear ImGui hides a new auto-sized window, such as a
  // tooltip, for one frame while it measures the content.
  void hover(ImVec2 at) {
    ui.frame.move(at);
    frame();
    frame();
  }
  // Answers for the last frame drawn. A click may change the popup too late for its own layout, so
  // tests draw once more before asking.
  bool popup_open() const { return layout.popup.has_value(); }
  // Matches by prefix because Dear ImGui appends a number to the names of its tooltip windows. The
  // result is null when no such window was drawn.
  const ImDrawList* list(const char* prefix) {
    return ui::test::find_list(ui.frame.draw_data(), prefix);
  }
  // A missing tooltip reads as empty text, so the comparison fails with a message instead of
  // crashing on a null list.
  std::u32string tooltip() {
    const ImDrawList* t = list("##Tooltip");
    return t == nullptr ? U"" : ui::test::drawn_glyphs(*t, *ui.fonts.regular16);
  }
  std::u32string body(const char* text) const {
    return ui::test::visible_glyphs(*ui.fonts.regular16, text);
  }

  UiFrame ui{{1040, 650}, ui::test::Antialiasing::Off};
  Source source;
  // Tests that don't set the pitch rely on its defaults: note 29 (F1), key lock off and bends off.
  // The expected notes 33 and 41 further down are counted from that 29.
  dsp::Pitch pitch;
  float left;
  float width = 0;
  ui::PitchSourceLayout layout{};
};

struct ChipRow {
  const char* name;
  Source source;
  Scale scale;
  bool bends;
  std::uint8_t note;
  const char* chip;  // nullptr: no chip
};

// For Audio, a scale shows as the root's class without its octave, so 33 is 33 % 12 = 9, "A MIN",
// and the bends flag no longer shows. With the scale off the flag decides between "BENDS" and "KEY
// OFF". The Note source ignores both and names the note with its octave: 72 / 12 - 1 = 5, "C5".
constexpr std::array kChips = {
    ChipRow{"audio, bends", Source::Audio, Scale::Off, true, 29, "BENDS"},
    ChipRow{"audio, no key, no bends", Source::Audio, Scale::Off, false, 29, "KEY OFF"},
    ChipRow{"audio, A minor", Source::Audio, Scale::Minor, false, 33, "A MIN"},
    ChipRow{"audio, A# major, bends", Source::Audio, Scale::Major, true, 70, "A# MAJ"},
    ChipRow{"audio, F root only", Source::Audio, Scale::RootOnly, false, 29, "F ROOT"},
    ChipRow{"note F1", Source::Note, Scale::Minor, true, 29, "F1"},
    ChipRow{"note C5", Source::Note, Scale::Off, false, 72, "C5"},
    ChipRow{"midi", Source::MIDI, Scale::Minor, true, 33, nullptr},
};

TEST(PitchSource, ReadsLabelSourcesThenTheChipInPink) {
  for (const ChipRow& row : kChips) {
    SCOPED_TRACE(row.name);
    Controls c(row.source);
    // Filled by position: bends, scale, note.
    c.pitch = {row.bends, row.scale, row.note};
    c.ui.frame.leave();
    c.frame();
    const ImDrawList& list = *c.list("##test");
    const ImFont& f13 = *c.ui.fonts.regular13;
    // The null chip of the MIDI row must become an empty string here, since appending a null
    // pointer to a std::string is undefined.
    const std::string texts = std::string("AUDIOMIDINOTE") + (row.chip ? row.chip : "");
    EXPECT_EQ(ui::test::drawn_glyphs(list, f13), ui::test::visible_glyphs(f13, texts));
    const ImFont& f11 = *c.ui.fonts.regular11;
    EXPECT_EQ(ui::test::drawn_glyphs(list, f11), ui::test::visible_glyphs(f11, "PITCH FROM"));
    EXPECT_EQ(c.layout.chip.has_value(), row.chip != nullptr);
    // Everything below dereferences the chip, so the MIDI row ends here.
    if (row.chip == nullptr) continue;
    // Pink inside the chip, clear of its border: the text.
    const Rect inside{{c.layout.chip->min.x + 2, c.layout.chip->min.y + 2},
                      {c.layout.chip->max.x - 2, c.layout.chip->max.y - 2}};
    EXPECT_TRUE(has_colour_inside(list, kPink, inside));
    // Measured and drawn agree, so the header can place the group by its width.
    EXPECT_EQ(c.layout.chip->max.x - c.left, c.width);
  }
}

TEST(PitchSource, ItemsRunLeftToRightCentredInTheRow) {
  Controls c(Source::Audio);
  c.frame();
  EXPECT_EQ(c.layout.label.min.x, 100);
  // (26 - 11) / 2 is 7.5, rounded down to 7. The 25 px buttons would sit at 0.5 and so start at 20
  // exactly.
  EXPECT_EQ(c.layout.label.min.y, 20 + 7);  // 11 px in 26, on whole pixels
  // x carries the right edge of the previous item, so the loop checks a gap of 10 before each
  // button and the last check does the same for the chip.
  float x = c.layout.label.max.x;
  for (const Rect& r : c.layout.sources) {
    EXPECT_EQ(r.min.x, x + 10);
    EXPECT_EQ(r.min.y, 20);  // 25 px buttons
    EXPECT_EQ(r.height(), 25);
    x = r.max.x;
  }
  ASSERT_TRUE(c.layout.chip.has_value());
  EXPECT_EQ(c.layout.chip->min.x, x + 10);
}

TEST(PitchSource, SourceButtonsSetTheSourceAndShowTheCurrentOneSelected) {
  struct Row {
    std::size_t button;
    Source expected;
  };
  // One Controls serves all four rows, so the source carries over from row to row. The first three
  // clicks each change it; the fourth presses the button that is already selected, which must stay
  // selected instead of switching off.
  constexpr std::array kRows = {Row{2, Source::Note}, Row{1, Source::MIDI}, Row{0, Source::Audio},
                                Row{0, Source::Audio}};
  Controls c(Source::Audio);
  c.frame();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.button);
    c.click(centre(c.layout.sources[row.button]));
    EXPECT_EQ(c.source, row.expected);
    // The click leaves the pointer on the button. It is moved away before the redraw so that hover
    // colours don't get in the way of finding the selection fill.
    c.ui.frame.leave();
    c.frame();
    const std::optional<Rect> selected =
        ui::test::bounds_of_colour(*c.list("##test"), kSelectionFill);
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->min.x, c.layout.sources[row.button].min.x);
    EXPECT_EQ(selected->max.x, c.layout.sources[row.button].max.x);
  }
}

TEST(PitchSource, EveryControlExplainsItselfInATooltip) {
  struct Row {
    const char* name;
    Source source;
    int target;  // a source button 0..2, or 3 for the chip
    const char* tooltip;
  };
  // The chip has two rows because its text depends on the source, while the buttons are tried from
  // Audio alone.
  constexpr std::array kRows = {
      Row{"AUDIO", Source::Audio, 0,
          "Detect the pitch from the audio. When detection is unsure, tracked processing steps "
          "back instead of guessing."},
      Row{"MIDI", Source::Audio, 1,
          "Notes from MIDI input. In FL, set the channel's MIDI output port and this effect's "
          "input port to the same number."},
      Row{"NOTE", Source::Audio, 2,
          "You set the note; the audio only starts and stops it. Nothing is detected."},
      Row{"chip, audio", Source::Audio, 3, "Key lock and Follow bends for detection."},
      Row{"chip, note", Source::Note, 3,
          "The note this plugin follows. Nothing is detected: set the drop's root."},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Controls c(row.source);
    c.frame();
    // The chip can be dereferenced because its two rows use Audio and Note, which both have one.
    c.hover(centre(row.target == 3 ? *c.layout.chip
                                   : c.layout.sources[static_cast<std::size_t>(row.target)]));
    EXPECT_EQ(c.tooltip(), c.body(row.tooltip));
  }
}

TEST(PitchPopup, TheChipOpensAndClosesIt) {
  Controls c(Source::Audio);
  c.frame();
  EXPECT_FALSE(c.popup_open()) << "closed at start";
  // The second click is the delicate one. The chip lies outside the popup, so if the press closed
  // the popup as an outside click and the chip then toggled it, it would open again at once.
  for (const bool expected : {true, false, true}) {
    SCOPED_TRACE(expected);
    c.click(centre(*c.layout.chip));
    c.frame();
    EXPECT_EQ(c.popup_open(), expected);
  }
}

TEST(PitchPopup, EscapeAndOutsideClicksCloseItInsideClicksDoNot) {
  struct Row {
    const char* name;
    int action;  // 0 Escape, 1 click outside, 2 click inside on empty space, 3 click a control
    bool stays_open;
  };
  constexpr std::array kRows = {
      Row{"Escape", 0, false},
      Row{"click outside", 1, false},
      Row{"click inside, off every control", 2, true},
      Row{"click a control inside", 3, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Controls c(Source::Audio);
    c.frame();
    c.click(centre(*c.layout.chip));
    c.frame();
    c.frame();  // an auto-sized window knows its size from its second frame
    ASSERT_TRUE(c.popup_open());
    // Copied because the layout is overwritten by the frames that the clicks below draw.
    const Rect window = c.layout.popup->window;
    switch (row.action) {
      case 0:
        c.ui.frame.tap(ImGuiKey_Escape, c.draw());
        break;
      case 1:
        c.click(ImVec2(500, 500));
        break;
      case 2:
        // Three pixels in from the corner is within the window's padding of 8, so the click is
        // inside the popup but on no control.
        c.click(ImVec2(window.max.x - 3, window.max.y - 3));
        break;
      default:
        // Option 1 is the minor scale. It is there to click because these rows use the Audio
        // source.
        c.click(centre(c.layout.popup->key_lock[1]));
        break;
    }
    c.frame();
    EXPECT_EQ(c.popup_open(), row.stays_open);
  }
}

TEST(PitchPopup, StaysOpenAcrossASourceChangeAndFollowsTheNewSource) {
  Controls c(Source::Audio);
  c.frame();
  c.click(centre(*c.layout.chip));
  c.frame();
  ASSERT_TRUE(c.popup_open());
  EXPECT_TRUE(c.layout.popup->key_lock[0].width() > 0);
  // Written straight into the state between frames, with no click that could close the popup.
  c.source = Source::Note;  // as host automation would change it
  c.frame();
  ASSERT_TRUE(c.popup_open());
  ASSERT_TRUE(c.layout.popup->picker.has_value());
  // A picker with an octave row occurs only for the Note source. The Audio popup shows its picker
  // without that row, and none at all while key lock is off.
  EXPECT_GT(c.layout.popup->picker->octave_up.width(), 0) << "the Note content";
  c.source = Source::MIDI;
  c.frame();
  EXPECT_FALSE(c.popup_open()) << "no chip, no popup";
  // Checks what was drawn as well as the layout, so a popup window that lingers without being
  // reported would be caught.
  EXPECT_EQ(c.list("##pitch-detail"), nullptr);
}

TEST(PitchPopup, HangsUnderTheChipAtLeast220WideAndInsideTheWindow) {
  struct Row {
    const char* name;
    Source source;
    float left;
    bool clamped;
  };
  // Starting at 1040 - 330 = 710, the label and buttons push the chip further right. The popup is
  // at least 220 + 2 * 8 = 236 wide, so it no longer fits under the chip once the chip starts
  // beyond 804.
  constexpr std::array kRows = {
      Row{"audio, room to the right", Source::Audio, 100, false},
      Row{"note, room to the right", Source::Note, 100, false},
      Row{"audio at the right edge", Source::Audio, 1040 - 330, true},
      Row{"note at the right edge", Source::Note, 1040 - 330, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Controls c(row.source, row.left);
    c.frame();
    c.click(centre(*c.layout.chip));
    c.frame();
    // The clamped position depends on the popup's width, which is known only from its second
    // frame.
    c.frame();
    ASSERT_TRUE(c.popup_open());
    const Rect chip = *c.layout.chip;
    const Rect window = c.layout.popup->window;
    EXPECT_EQ(window.min.y, chip.max.y);
    EXPECT_GE(window.width(), 220 + 2 * 8);
    EXPECT_GE(window.width(), chip.width() + 2 * 8);
    if (row.clamped) {
      // The popup is shifted left just far enough to end at the window's right edge, so it starts
      // left of the chip.
      EXPECT_EQ(window.max.x, 1040);
      EXPECT_LT(window.min.x, chip.min.x);
    } else {
      EXPECT_EQ(window.min.x, chip.min.x);
    }
  }
}

TEST(PitchPopup, KeyLockRootAndFollowBendsEditThePitch) {
  Controls c(Source::Audio);
  c.frame();
  c.click(centre(*c.layout.chip));
  c.frame();
  ASSERT_TRUE(c.popup_open());
  EXPECT_FALSE(c.layout.popup->picker.has_value()) << "no root while key lock is off";

  // Starts with a change away from the default Off and passes through Off once more, so the picker
  // is seen to appear, vanish and return. It must end on a scale other than Off, because the root
  // picker is used right after the loop.
  constexpr std::array kScales = {Scale::Minor, Scale::Major, Scale::RootOnly, Scale::Off,
                                  Scale::Minor};
  for (const Scale scale : kScales) {
    SCOPED_TRACE(static_cast<int>(scale.kind()));
    // The options are laid out in the order of the scale's kind, so the kind serves as the index:
    // 0 off, 1 minor, 2 major, 3 root only.
    c.click(centre(c.layout.popup->key_lock[scale.kind()]));
    EXPECT_EQ(c.pitch.scale, scale);
    // The pitch is already changed by the click, but the picker's presence is read from a fresh
    // frame drawn with the new scale.
    c.frame();
    EXPECT_EQ(c.layout.popup->picker.has_value(), scale != Scale::Off);
  }
  // The root picker: A from F1 gives A1; its octave row is absent.
  ASSERT_TRUE(c.layout.popup->picker.has_value());
  EXPECT_EQ(c.layout.popup->picker->octave_up.width(), 0);
  // Class 9 is A. The octave of F1 is kept: 29 - 5 + 9 = 33.
  c.click(centre(c.layout.popup->picker->classes[9]));
  EXPECT_EQ(c.pitch.note, 33);
  c.frame();
  for (const bool expected : {true, false}) {
    c.click(centre(c.layout.popup->bends));
    EXPECT_EQ(c.pitch.bends, expected);
  }
  EXPECT_TRUE(c.popup_open());
}

TEST(PitchPopup, OptionsExplainThemselvesInTooltips) {
  struct Row {
    const char* name;
    int target;  // a key-lock option 0..3, or 4 for Follow bends
    const char* tooltip;
  };
  constexpr std::array kRows = {
      Row{"off", 0, "Any pitch, also between notes."},
      Row{"minor", 1, "Only notes of the natural minor scale."},
      Row{"major", 2, "Only notes of the major scale."},
      Row{"root only", 3, "Only the root: detection picks the octave."},
      Row{"Follow bends", 4,
          "Retune on every bend and switch notes within 10 ms. Fast, but it flickers on growls. "
          "Off holds each note until a new one is clear."},
  };
  Controls c(Source::Audio);
  c.frame();
  c.click(centre(*c.layout.chip));
  c.frame();
  ASSERT_TRUE(c.popup_open());
  // A copy, since each hover redraws and overwrites the layout. The positions stay valid because
  // hovering neither closes the popup nor changes its content.
  const ui::PitchPopupLayout popup = *c.layout.popup;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    c.hover(centre(row.target == 4 ? popup.bends
                                   : popup.key_lock[static_cast<std::size_t>(row.target)]));
    EXPECT_EQ(c.tooltip(), c.body(row.tooltip));
  }
}

TEST(PitchPopup, NoteSourceShowsThePickerWithItsOctaveRow) {
  Controls c(Source::Note);
  c.frame();
  c.click(centre(*c.layout.chip));
  c.frame();
  ASSERT_TRUE(c.popup_open());
  ASSERT_TRUE(c.layout.popup->picker.has_value());
  c.click(centre(c.layout.popup->picker->octave_up));
  // One octave up from the default F1: 29 + 12 = 41, which is F2.
  EXPECT_EQ(c.pitch.note, 41);
  c.frame();
  EXPECT_TRUE(c.popup_open());
  // The popup is a window of its own with its own draw list, so its text isn't found in "##test".
  // The note name is the last text drawn there in this font.
  const ImDrawList& popup = *c.list("##pitch-detail");
  const ImFont& body = *c.ui.fonts.regular16;
  EXPECT_TRUE(ui::test::drawn_glyphs(popup, body).ends_with(c.body("F2")));
}

}  // namespace
