/*
 * Measures the pitch source controls and then draws them, using the same strings, fonts and
 * button_size calls for both. The header passes the same source and pitch to pitch_source_width
 * and pitch_source_controls; if an item or a gap changes in one, the other must follow or the row
 * no longer fits its measured place. Drawing runs through a Row, which yields each item's
 * rectangle for the layout. The pitch popup is handled last, anchored to the chip's rectangle.
 */
#include "common/ui/pitch_source.h"

#include <cmath>

#include "common/ui/button.h"
#include "common/ui/note_text.h"
#include "common/ui/palette.h"
#include "common/ui/row.h"
#include "common/ui/section_label.h"
#include "common/ui/tooltip.h"

namespace ui {

namespace {

struct SourceChoice {
  const char* label;
  dsp::Source source;
  const char* tooltip;
};

constexpr std::array<SourceChoice, 3> kSources = {{
    {"AUDIO", dsp::Source::Audio,
     "Detect the pitch from the audio. When detection is unsure, tracked processing steps back "
     "instead of guessing."},
    {"MIDI", dsp::Source::MIDI,
     "Notes from MIDI input. In FL, set the channel's MIDI output port and this effect's input "
     "port to the same number."},
    {"NOTE", dsp::Source::Note,
     "You set the note; the audio only starts and stops it. Nothing is detected."},
}};

constexpr const char* kLabel = "PITCH FROM";
constexpr const char* kAudioChipTooltip = "Key lock and Follow bends for detection.";
constexpr const char* kNoteChipTooltip =
    "The note this plugin follows. Nothing is detected: set the drop's root.";

const char* scale_short(dsp::Scale scale) {
  switch (scale.kind()) {
    case dsp::Scale::Minor:
      return "MIN";
    case dsp::Scale::Major:
      return "MAJ";
    case dsp::Scale::RootOnly:
      return "ROOT";
    case dsp::Scale::Off:
      break;
  }
  return "";
}

float label_width(const Fonts& fonts) {
  const ImFont& f = *fonts.regular11;
  return std::ceil(f.CalcTextSizeA(f.FontSize, FLT_MAX, 0, kLabel).x);
}

// In ImGui labels the text after "##" counts towards the ID but is not shown. The visible part
// counts too, so the ID changes whenever the chip's text does.
std::string chip_label(const std::string& text) {
  return text + "##pitch-chip";
}

}  // namespace

std::optional<std::string> chip_text(dsp::Source source, const dsp::Pitch& pitch) {
  switch (source) {
    case dsp::Source::MIDI:
      return std::nullopt;
    case dsp::Source::Note:
      return dsp::note_name(pitch.note);
    case dsp::Source::Audio:
      break;
  }
  // Bends show only while the scale is off; with a scale set the text is the pitch class and
  // scale, whatever `bends` says. Testing Off here also keeps scale_short from returning its empty
  // string.
  if (pitch.scale == dsp::Scale::Off) return pitch.bends ? "BENDS" : "KEY OFF";
  return pitch_class_name(pitch.note) + " " + scale_short(pitch.scale);
}

float pitch_source_width(const Fonts& fonts, dsp::Source source, const dsp::Pitch& pitch) {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  float width = label_width(fonts);
  // The spacing goes before each item, so none trails after the last one, matching Row::end().
  for (const SourceChoice& s : kSources)
    width += spacing + button_size(s.label, *fonts.regular13).x;
  if (const auto chip = chip_text(source, pitch)) {
    width += spacing + button_size(chip_label(*chip).c_str(), *fonts.regular13).x;
  }
  return width;
}

PitchSourceLayout pitch_source_controls(const Fonts& fonts, ImVec2 origin, float row_height,
                                        dsp::Source& source, dsp::Pitch& pitch) {
  PitchSourceLayout layout{};
  ImGui::PushID("pitch-source");
  Row row(origin, row_height);
  row.place(fonts.regular11->FontSize);
  section_label(*fonts.regular11, kLabel);
  layout.label = row.next();

  ImFont& font = *fonts.regular13;
  // A click below changes `source` at once. Highlight, chip and popup keep to the source the frame
  // began with, so the row still has the width measured for it; the new source shows from the next
  // frame.
  const dsp::Source shown = source;
  for (std::size_t i = 0; i < kSources.size(); ++i) {
    const SourceChoice& s = kSources[i];
    row.place(button_size(s.label, font).y);
    if (button(s.label, font, shown == s.source)) source = s.source;
    item_tooltip(s.tooltip);
    layout.sources[i] = row.next();
  }

  bool chip_clicked = false;
  if (const auto text = chip_text(shown, pitch)) {
    const std::string label = chip_label(*text);
    row.place(button_size(label.c_str(), font).y);
    chip_clicked = button(label.c_str(), font, false, palette::kAccentPink);
    item_tooltip(shown == dsp::Source::Note ? kNoteChipTooltip : kAudioChipTooltip);
    layout.chip = row.next();
  }
  row.end();
  ImGui::PopID();

  // Runs on each frame that has a chip, not just on a click, and after PopID, so the popup's IDs
  // lie outside "pitch-source".
  if (layout.chip) {
    layout.popup =
        pitch_popup(fonts, *layout.chip, chip_clicked, shown == dsp::Source::Note, pitch);
  }
  return layout;
}

}  // namespace ui
