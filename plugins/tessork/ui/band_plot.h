// The lower part of the harmonic band display: the level grid and the gain axis labels, then one
// column per band with its level bar against the two thresholds, its gain bar and its labels.
// [GUI thread]
#pragma once

#include <imgui.h>

#include "common/ui/fonts.h"
#include "tessork/core/settings.h"
#include "tessork/ui/band_geometry.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

void draw_level_grid(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry);
void draw_gain_labels(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry);
void draw_band_columns(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry,
                       const Settings& settings, const UiState& state);

}  // namespace tessork
