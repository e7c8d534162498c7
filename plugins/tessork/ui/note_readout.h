// The NOTE panel at the top of the NOTE card: what the plug-in is following. The followed note
// (or a dash between notes), the band pitch, and a status line with the lookahead and where the
// pitch comes from. [GUI thread]
#pragma once

#include "common/ui/fonts.h"
#include "common/ui/rect.h"
#include "tessork/core/settings.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

struct NoteReadoutLayout {
  ui::Rect readout;
  ui::Rect pitch_line;
  ui::Rect status_line;
};

// At the cursor, top to bottom, wrapping at `width`; leaves the cursor where the SPLITS panel
// starts.
NoteReadoutLayout draw_note_readout(const ui::Fonts& fonts, const Settings& settings,
                                    const UiState& state, float width);

}  // namespace tessork
