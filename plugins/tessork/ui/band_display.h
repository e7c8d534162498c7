// The harmonic band display in the page's display card: the four bands as stretches of a harmonic
// axis that is the same on every note, the three band edges as markers to drag along it, and per
// band its level against the two thresholds and the gain that results. Hz appear only as labels,
// on the band pitch of the moment.
//
// Reads the working Settings copy and the UiState; while an edge is dragged it writes the edges of
// the copy (the bridge turns them into `low`, `mid`, `high` gestures) and keeps the drag in
// `state.edge_drag`; it offers its hint while hovered or dragged. Draws plain shapes into the
// current window at `rect` and senses the whole rectangle as one item. [GUI thread]
#pragma once

#include "common/ui/fonts.h"
#include "common/ui/rect.h"
#include "tessork/core/settings.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

// `rect` is wider than 32 px and not empty.
void draw_band_display(const ui::Fonts& fonts, Settings& settings, UiState& state,
                       const ui::Rect& rect);

}  // namespace tessork
