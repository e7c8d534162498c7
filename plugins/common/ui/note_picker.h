// The note picker: twelve pitch-class buttons in two rows of six that keep the octave, and an
// optional OCTAVE row with "−" and "+" that step by octaves. Every result stays inside the notes
// a Pitch accepts, 12 (C0) to 72 (C5): a step that would leave them does nothing, a class that
// would leave them is pulled back in. [GUI thread]
#pragma once

#include "common/dsp/pitch.h"
#include "common/ui/fonts.h"
#include "common/ui/rect.h"

#include <array>

namespace ui {

struct NotePickerLayout {
  std::array<Rect, 12> classes;  // C to B
  Rect octave_down;              // empty without the OCTAVE row
  Rect octave_up;
};

inline constexpr float kPickerButtonWidth = 30;
inline constexpr float kPickerButtonHeight = 22;

// At the cursor; edits `pitch.note`.
NotePickerLayout note_picker(const Fonts& fonts, dsp::Pitch& pitch, bool octave_row);

}  // namespace ui
