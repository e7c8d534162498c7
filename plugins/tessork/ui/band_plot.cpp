/*
 * Draws the level plot, taking every height from BandGeometry so that bars, lines and axis labels
 * share the same scales. In each column the left half shows level on the 84 dB scale and the right
 * half shows gain on the scale centred on 0 dB. Nothing is kept between calls; shapes are appended
 * to the draw list, so the grid must be drawn before the columns to lie beneath them.
 */
#include "tessork/ui/band_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/ui/palette.h"
#include "tessork/core/gain_law.h"
#include "tessork/ui/band_text.h"
#include "tessork/ui/band_values.h"
#include "tessork/ui/harmonic_ruler.h"
#include "tessork/ui/painter.h"

namespace tessork {

namespace {

constexpr ImU32 kGridLine = IM_COL32(0x18, 0x1A, 0x1E, 0xFF);
// The palette colours at 80 %: premultiplied 204 of 255, straight the same colour at alpha 204.
constexpr ImU32 kLevelBar = IM_COL32(0xB8, 0xC0, 0xCC, 204);
constexpr ImU32 kDownwardLine = IM_COL32(0xFF, 0x01, 0x60, 204);
constexpr ImU32 kUpwardLine = IM_COL32(0x7E, 0xA7, 0xD8, 204);
constexpr float kBarRounding = 1;

// The plot's floor at -84 dB gets no line. These levels must stay within the level scale, since
// level_y would clamp one outside it onto an edge.
constexpr std::array<int, 7> kGridLevels = {0, -12, -24, -36, -48, -60, -72};

// The text is stored beside the value because std::to_string would give "24" without its plus
// sign.
struct GainTick {
  float db;
  const char* text;
  ImU32 colour;
};
constexpr std::array<GainTick, 5> kGainTicks = {
    GainTick{24, "+24", ui::palette::kTextDim}, GainTick{12, "+12", ui::palette::kTextDim},
    GainTick{0, "0", ui::palette::kTextGrey}, GainTick{-12, "-12", ui::palette::kTextDim},
    GainTick{-24, "-24", ui::palette::kTextDim}};

// Spans within a band column, as fractions of its width.
struct Within {
  float from;
  float to;
};
// The threshold lines reach past the level bar on both sides, so they show even when the bar
// covers their height. In a 100 px column the bar runs from 14 to 44 and the lines from 8 to 50,
// ending just short of the zero line at 52.
constexpr Within kLevelSpan = {0.14f, 0.44f};
constexpr Within kThresholdSpan = {0.08f, 0.5f};
constexpr Within kZeroLineSpan = {0.52f, 0.9f};
constexpr Within kGainSpan = {0.56f, 0.86f};

// Bars shorter than this leave nothing worth drawing.
constexpr float kLeastLevelBar = 0.5f;
// On a plot 240 px high the 48 dB scale has 5 px per dB, so a gain under 0.2 dB draws only the
// zero line.
constexpr float kLeastGainBar = 1;

float at(float left, float width, float fraction) {
  return left + fraction * width;
}

}  // namespace

void draw_level_grid(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry) {
  const ui::Rect plot = geometry.plot();
  const float label_x = geometry.rect().min.x + BandGeometry::kTextInset;
  for (const int level : kGridLevels) {
    const float y = geometry.level_y(static_cast<float>(level));
    row_line(list, plot.min.x, plot.max.x, y, kGridLine);
    text_at(list, *fonts.regular10, ImVec2(label_x, y), Anchor::LeftMiddle, ui::palette::kTextDim,
            std::to_string(level));
  }
}

void draw_gain_labels(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry) {
  const float label_x = geometry.rect().max.x - BandGeometry::kTextInset;
  for (const GainTick& tick : kGainTicks) {
    text_at(list, *fonts.regular10, ImVec2(label_x, geometry.gain_y(tick.db)), Anchor::RightMiddle,
            tick.colour, tick.text);
  }
}

void draw_band_columns(ImDrawList& list, const ui::Fonts& fonts, const BandGeometry& geometry,
                       const Settings& settings, const UiState& state) {
  const float bottom = geometry.plot().max.y;
  const float width = geometry.column_width();
  // One pitch serves all four columns, so neighbouring frequency labels agree at their shared
  // edge.
  const float f0 = label_pitch(state.band_pitch);
  const Edges edges = settings.edges();
  for (int band = 0; band < 4; ++band) {
    const auto k = static_cast<std::size_t>(band);
    const float left = geometry.column_left(band);

    const float level_top = geometry.level_y(state.levels[k]);
    // Screen y grows downwards, so this difference is the bar's height. A NaN level or one at the
    // floor gives 0 and draws no bar.
    if (bottom - level_top > kLeastLevelBar) {
      list.AddRectFilled(ImVec2(at(left, width, kLevelSpan.from), level_top),
                         ImVec2(at(left, width, kLevelSpan.to), bottom), kLevelBar, kBarRounding);
    }
    const float threshold_from = at(left, width, kThresholdSpan.from);
    const float threshold_to = at(left, width, kThresholdSpan.to);
    // A threshold is drawn only while its amount is above zero, after the level bar so that it
    // lies on top.
    if (settings.downward > 0) {
      row_line(list, threshold_from, threshold_to, geometry.level_y(GainLaw::kDownwardThreshold),
               kDownwardLine);
    }
    if (settings.upward > 0) {
      row_line(list, threshold_from, threshold_to, geometry.level_y(GainLaw::kUpwardThreshold),
               kUpwardLine);
    }

    // The bar, its colour and the value label all use this one total. Only the bar is clamped: +30
    // dB fills it to the top, while the label still reads +30.0 dB.
    const float gain = shown_gain_db(state.gains[k], settings.gains[k], settings.depth);
    const float zero_y = geometry.gain_y(0);
    const float gain_y = geometry.gain_y(gain);
    row_line(list, at(left, width, kZeroLineSpan.from), at(left, width, kZeroLineSpan.to), zero_y,
             ui::palette::kOutlineGrey);
    // The bar grows up or down from the zero line. A boost has the smaller y, so min and max put
    // the upper corner first in both cases.
    if (std::fabs(gain_y - zero_y) >= kLeastGainBar) {
      list.AddRectFilled(ImVec2(at(left, width, kGainSpan.from), std::min(gain_y, zero_y)),
                         ImVec2(at(left, width, kGainSpan.to), std::max(gain_y, zero_y)),
                         gain < 0 ? ui::palette::kAccentPink : ui::palette::kBlue, kBarRounding);
    }

    const float centre = left + width / 2;
    text_at(list, *fonts.regular11, ImVec2(centre, bottom + BandGeometry::kValueLabelGap),
            Anchor::TopCentre, kBandColours[k], value_label(settings, band, gain));
    text_at(list, *fonts.regular10, ImVec2(centre, bottom + BandGeometry::kFrequencyLabelGap),
            Anchor::TopCentre, ui::palette::kTextGrey, frequency_label(edges, band, f0));
  }
}

}  // namespace tessork
