// The top of the harmonic band display: the four band strips on the harmonic axis with their
// labels, the ruler of harmonics 1 to 64 under them, and the three edge markers. [GUI thread]
#pragma once

#include <imgui.h>

#include <array>

#include "common/ui/fonts.h"
#include "common/ui/palette.h"
#include "tessork/core/settings.h"
#include "tessork/ui/band_geometry.h"

namespace tessork {

inline constexpr std::array<ImU32, 4> kBandColours = {
    ui::palette::kAccentPink, ui::palette::kOrange, ui::palette::kBlue, ui::palette::kSteel};

void draw_band_strips(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry,
                      const Settings& settings);
void draw_harmonic_ruler(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry);

// Active edges (dragged or hovered) are drawn thicker and brighter.
void draw_edge_markers(ImDrawList& list, const BandGeometry& geometry,
                       const std::array<bool, 3>& active);

}  // namespace tessork
