// Where the page puts things: the fixed sizes of its rows and cards, and the rectangles one frame
// laid out, which tests and the panels that fill the cards use as anchors. [GUI thread]
#pragma once

#include <array>

#include "common/ui/pitch_source.h"
#include "common/ui/rect.h"
#include "tessork/ui/knob_rows.h"
#include "tessork/ui/note_readout.h"
#include "tessork/ui/splits_panel.h"

namespace tessork {

inline constexpr float kPageMargin = 8;   // inside the window, on every side
inline constexpr float kTopSpace = 2;     // above the header row
inline constexpr float kRowSpace = 6;     // between header, body row and knob card
inline constexpr float kTitleSpace = 14;  // between the subtitle and the view switch
inline constexpr float kCardMargin = 14;  // inside a card, on every side
inline constexpr float kCardSpace = 4;    // between the NOTE card and the display card
inline constexpr float kNoteContentWidth = 210;
inline constexpr float kBodyContentHeight = 330;  // the band display's height, at the least
inline constexpr float kAccentBarWidth = 4;
inline constexpr float kAccentBarHeight = 26;
inline constexpr float kSeparatorThickness = 6;

// The window's default height. The body row takes whatever height the window has beyond both this
// and what the rows need, so at the default size the hint line keeps the room for three lines the
// page has always left it, and the band display grows only in a taller window.
inline constexpr float kDefaultPageHeight = 650;
// The hint line's room when the page is measured: every hint takes one line at the narrowest
// page, and a second leaves room for one that wraps.
inline constexpr int kHintLines = 2;

struct HeaderLayout {
  ui::Rect row;
  ui::Rect accent_bar;
  ui::Rect title;
  ui::Rect subtitle;
  std::array<ui::Rect, 2> view_buttons;  // MAIN, ADVANCED
  ui::PitchSourceLayout pitch_source;
  ui::Rect separator;
  ui::Rect bypass;
};

// Cards are their outer rectangles: content plus kCardMargin on every side.
struct PageLayout {
  HeaderLayout header;
  ui::Rect note_card;
  NoteReadoutLayout note;
  SplitsLayout splits;
  ui::Rect display_card;
  ui::Rect display;  // the harmonic band display, inside the display card
  ui::Rect knob_card;
  KnobRowsLayout knobs;
  ui::Rect separator;
  ui::Rect hint_line;
  // What the keyboard serves after this frame: a value field being typed into, or a knob that
  // the arrow keys step.
  bool typing = false;
  bool knob_focused = false;
};

}  // namespace tessork
