// The pitch source controls at the right of a page's header, read left to right: the label
// "PITCH FROM", the AUDIO, MIDI and NOTE buttons, and for Audio and Note the pitch chip, whose
// text sums up the pitch options and which opens the pitch popup (pitch_popup.h). ImGui has no
// right-to-left layout, so the header measures the controls first and then draws them from their
// left end. [GUI thread]
#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/dsp/pitch.h"
#include "common/ui/fonts.h"
#include "common/ui/pitch_popup.h"
#include "common/ui/rect.h"

namespace ui {

struct PitchSourceLayout {
  Rect label;
  std::array<Rect, 3> sources{};  // AUDIO, MIDI, NOTE
  std::optional<Rect> chip;
  std::optional<PitchPopupLayout> popup;
};

// "BENDS", "KEY OFF", "A MIN", "F1"...; nothing for MIDI, which has no chip.
std::optional<std::string> chip_text(dsp::Source source, const dsp::Pitch& pitch);

float pitch_source_width(const Fonts& fonts, dsp::Source source, const dsp::Pitch& pitch);

// From `origin`, each item centred in `row_height`; edits `source` and `pitch`.
PitchSourceLayout pitch_source_controls(const Fonts& fonts, ImVec2 origin, float row_height,
                                        dsp::Source& source, dsp::Pitch& pitch);

}  // namespace ui
