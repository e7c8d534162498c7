/*
 * One table describes the knobs, and both the measuring and the drawing walk it with the same
 * visibility test, so the height reserved for the card fits the columns drawn in it. Drawing
 * passes a reference to the matching Settings value to each knob column, which edits it in place.
 * Results are stored under the table index, whatever the view shows. Hovered or focused knobs
 * offer their help text, from which the page picks the hint after the rows are drawn.
 */
#include "tessork/ui/knob_rows.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/ui/palette.h"

namespace tessork {

namespace {

// A row reaches its value in one of two ways: through `field` when `band` is -1, or through the
// gains array when it is 0 to 3. `field` is null for band rows.
struct KnobRow {
  const char* label;  // "Band %d" for the band knobs
  float Settings::*field;
  int band;  // 0..3 for a band gain, else -1
  const char* unit;
  float min;
  float max;
  float size;
  bool advanced_only;
  const char* help;  // for a band: its number and harmonic range fill the two placeholders
};

constexpr float kLarge = 64;
constexpr float kSmall = 54;

constexpr const char* kBandLabel = "Band %d";
constexpr const char* kBandHelp =
    "Gain of band %d (harmonics %s) after its compressor, scaled by Depth.";

constexpr KnobRow band_row(int band) {
  return {kBandLabel, nullptr, band, " dB", -24, 24, kSmall, true, kBandHelp};
}

// The order must match Knob, whose values index the layout filled from this table. Leaving a row
// out would still compile, but the array would then end in a zeroed entry with a null label.
constexpr std::array<KnobRow, kKnobCount> kRows = {{
    {"Drive", &Settings::drive, -1, " dB", -24, 24, kLarge, false,
     "Pushes the band levels against the thresholds: more drive, more squash. It does not "
     "change the level by itself."},
    {"Depth", &Settings::depth, -1, " %", 0, 100, kLarge, false,
     "How much of the compression is applied. 0 % is a clean crossover sum."},
    {"Upward", &Settings::upward, -1, " %", 0, 100, kLarge, false,
     "Lift for bands below the upward threshold: brings up quiet harmonics."},
    {"Downward", &Settings::downward, -1, " %", 0, 100, kLarge, false,
     "Cut for bands above the downward threshold: holds loud harmonics down."},
    {"Time", &Settings::time, -1, " %", 10, 1000, kLarge, false,
     "Scales every attack and release. Lower bands are slower than higher ones."},
    band_row(0),
    band_row(1),
    band_row(2),
    band_row(3),
    {"Smooth", &Settings::smooth, -1, " ms", 0, 100, kSmall, true,
     "Retune time for slides and bends. New notes always retune at once."},
    {"Gate", &Settings::gate, -1, " dB", -60, -20, kSmall, true,
     "Input level that counts as a note. Raise it if tails retrigger."},
    {"Output", &Settings::output, -1, " dB", -24, 24, kSmall, false, "Output trim."},
}};

// The band test comes first because a band row's member pointer is null and must not be applied.
// The reference points into `s`.
float& value_of(Settings& s, const KnobRow& row) {
  return row.band >= 0 ? s.gains[static_cast<std::size_t>(row.band)] : s.*row.field;
}

// The reset value is the field's default.
float reset_of(const KnobRow& row) {
  // A fresh Settings holds the defaults; the float is copied out before this local goes away.
  Settings defaults;
  return value_of(defaults, row);
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  // Longer results are cut at 199 characters plus the terminator. The pattern is a runtime value,
  // so callers must match its placeholders themselves.
  char text[200];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

bool shown_in(const KnobRow& row, View view) {
  return view == View::Advanced || !row.advanced_only;
}

}  // namespace

// Measures without drawing, because the page needs this number to size the body row above the
// knobs as well as the knob card.
float knob_rows_height(const ui::Fonts& fonts, View view) {
  float height = 0;
  for (const KnobRow& row : kRows) {
    if (shown_in(row, view)) height = std::max(height, ui::knob_column_height(fonts, row.size));
  }
  return height;
}

KnobRowsLayout draw_knob_rows(const ui::Fonts& fonts, Settings& settings, UiState& state,
                              float width) {
  KnobRowsLayout layout{};
  const auto shown = static_cast<float>(std::count_if(
      kRows.begin(), kRows.end(), [&](const KnobRow& r) { return shown_in(r, state.view); }));
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Six columns have five gaps: at width 1000 and spacing 8 each column is (1000 - 40) / 6 = 160
  // wide. The count cannot be zero, since some rows are shown in both views.
  const float column = (width - spacing * (shown - 1)) / shown;
  const ImVec2 origin = ImGui::GetCursorScreenPos();

  float bottom = origin.y;
  // Counts the columns shown, while `i` counts table rows: in MAIN, Output is row 11 but stands in
  // column 5.
  int index = 0;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const KnobRow& row = kRows[i];
    if (!shown_in(row, state.view)) continue;
    // A named string keeps the pointer given to the spec valid until the column is drawn. Bands
    // count from 0 in the table and from 1 on screen.
    const std::string label = row.band >= 0 ? format(row.label, row.band + 1) : row.label;
    const ui::KnobSpec knob_spec{label.c_str(),           row.min,  row.max,
                                 reset_of(row),           row.unit, row.size,
                                 ui::palette::kAccentPink};
    ImGui::SetCursorScreenPos(
        ImVec2(origin.x + static_cast<float>(index) * (column + spacing), origin.y));
    const ui::KnobColumnResult result =
        ui::knob_column(fonts, value_of(settings, row), knob_spec, column);
    if (result.knob.hovered || result.knob.focused) {
      // Only band help goes through format. Other texts hold bare percent signs, such as "0 % is"
      // in Depth, which snprintf would read as a conversion.
      state.hint_offers.offer(
          row.band >= 0 ? format(row.help, row.band + 1, settings.band_label(row.band).c_str())
                        : row.help,
          result.knob.hovered, result.knob.focused);
    }
    bottom = std::max(bottom, result.field.max.y);
    layout.knobs[i] = result;
    ++index;
  }
  // The columns were placed by hand, so one item over all of them, down to the lowest value field,
  // moves the cursor past the row.
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(width, bottom - origin.y));
  return layout;
}

}  // namespace tessork
