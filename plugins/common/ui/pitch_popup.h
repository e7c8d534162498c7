// The pitch popup under the pitch chip: KEY LOCK options, the ROOT picker and Follow bends for the
// Audio source, the note picker with its OCTAVE row for the Note source. It is a plain window, not
// an ImGui popup: a popup swallows the click that closes it, while here a click outside both the
// chip and the popup closes it and still reaches the control under the pointer. Escape closes it
// too; clicks inside leave it open. Its open flag lives in the current window's storage under
// "pitch-detail", so call it under the same ID stack every frame. [GUI thread]
#pragma once

#include <array>
#include <optional>

#include "common/dsp/pitch.h"
#include "common/ui/fonts.h"
#include "common/ui/note_picker.h"
#include "common/ui/rect.h"

namespace ui {

inline constexpr float kPitchPopupMinWidth = 220;  // content, not counting the window padding
inline constexpr const char* kPitchPopupWindow = "##pitch-detail";

struct PitchPopupLayout {
  Rect window;
  std::array<Rect, 4> key_lock{};  // off, minor, major, root only (Audio)
  Rect bends{};                    // the checkbox (Audio)
  std::optional<NotePickerLayout> picker;
};

// Toggles the popup when `chip_clicked`, then draws it when open, anchored under `chip`.
// Returns its layout when it was drawn.
std::optional<PitchPopupLayout> pitch_popup(const Fonts& fonts, const Rect& chip, bool chip_clicked,
                                            bool note_source, dsp::Pitch& pitch);

}  // namespace ui
