/*
 * Draws the upper part of the display: tinted band strips with their labels, harmonic ticks and
 * edge markers. Every x comes from BandGeometry and every y is an offset from the rectangle's top.
 * The ticks and markers overlap the strips, so the strips must be drawn first or they would tint
 * what lies below them.
 */
#include "tessork/ui/harmonic_ruler.h"

#include <cmath>
#include <string>

#include "tessork/ui/band_text.h"
#include "tessork/ui/painter.h"
#include "tessork/ui/strip_labels.h"

namespace tessork {

namespace {

// The band colour scaled by 0.22 in all four premultiplied channels: straight, the same colour
// at alpha 56.
constexpr ImU32 kStripAlpha = 56;
constexpr float kStripRounding = 1;

constexpr int kLastHarmonic = 64;
constexpr float kMajorTick = 10;
constexpr float kMinorTick = 5;

constexpr float kActiveMarker = 2.5f;
constexpr float kMarker = 1.5f;

// Replaces the alpha byte and keeps the colour bytes. Alpha must be 0 to 255; higher bits would be
// shifted out.
ImU32 with_alpha(ImU32 colour, ImU32 alpha) {
  return (colour & ~IM_COL32_A_MASK) | (alpha << IM_COL32_A_SHIFT);
}

// Every harmonic up to 8 is labelled, then the octaves 16, 32 and 64.
bool is_major(int harmonic) {
  // A power of two shares no bit with the number below it: 16 & 15 is 0, but 24 & 23 is 16, so 24
  // is minor.
  return harmonic <= 8 || (harmonic & (harmonic - 1)) == 0;
}

}  // namespace

void draw_band_strips(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry,
                      const Settings& settings) {
  const float y0 = geometry.rect().min.y;
  const ImFont& font = *fonts.regular10;
  // The texts are kept so that the strings measured in the first loop are the ones drawn in the
  // second.
  std::array<std::string, 4> full;
  std::array<std::string, 4> range;
  std::array<StripLabelSpace, 4> spaces{};
  for (int band = 0; band < 4; ++band) {
    const auto k = static_cast<std::size_t>(band);
    const Span s = geometry.strip(band);
    full[k] = strip_label(settings, band);
    range[k] = settings.band_label(band);
    spaces[k] = {(s.from + s.to) / 2, text_size(font, full[k]).x, text_size(font, range[k]).x};
    list.AddRectFilled(ImVec2(s.from, y0 + BandGeometry::kStripTop),
                       ImVec2(s.to, y0 + BandGeometry::kBaseline),
                       with_alpha(kBandColours[k], kStripAlpha), kStripRounding);
  }
  // Labels are chosen for all four bands together, from their centres and both text widths, so
  // every space must be filled in before this call.
  const std::array<StripLabel, 4> labels =
      strip_labels(spaces, geometry.rect().min.x, geometry.rect().max.x);
  for (std::size_t k = 0; k < labels.size(); ++k) {
    if (labels[k] == StripLabel::Hidden) continue;
    text_at(list, font, ImVec2(spaces[k].centre, y0 + BandGeometry::kStripLabelBottom),
            Anchor::BottomCentre, kBandColours[k],
            labels[k] == StripLabel::Full ? full[k] : range[k]);
  }
}

void draw_harmonic_ruler(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry) {
  const float baseline = geometry.rect().min.y + BandGeometry::kBaseline;
  for (int j = 1; j <= kLastHarmonic; ++j) {
    const bool major = is_major(j);
    const ImU32 colour = major ? ui::palette::kTextGrey : ui::palette::kTextDim;
    // Ticks stand on the baseline and rise into the strips, the major ones twice as high.
    column_line(list, geometry.x(j), baseline - (major ? kMajorTick : kMinorTick), baseline,
                colour);
    if (!major) continue;
    text_at(list, *fonts.regular10,
            ImVec2(geometry.x(j), geometry.rect().min.y + BandGeometry::kTickLabelTop),
            Anchor::TopCentre, colour, std::to_string(j));
  }
}

// Takes its own geometry, so the caller can pass one built after a drag has moved an edge; the
// markers then follow the pointer in the same frame.
void draw_edge_markers(ImDrawList& list, const BandGeometry& geometry,
                       const std::array<bool, 3>& active) {
  const float y0 = geometry.rect().min.y;
  for (int edge = 0; edge < 3; ++edge) {
    // A hovered or dragged edge is drawn brighter and thicker.
    const bool on = active[static_cast<std::size_t>(edge)];
    // AddLine strokes through the middle of the pixel column it is given.
    const float x = std::floor(geometry.marker_x(edge));
    list.AddLine(ImVec2(x, y0 + BandGeometry::kMarkerTop),
                 ImVec2(x, y0 + BandGeometry::kMarkerBottom),
                 on ? ui::palette::kTextBright : ui::palette::kSteel, on ? kActiveMarker : kMarker);
  }
}

}  // namespace tessork
