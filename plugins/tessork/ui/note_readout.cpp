/*
 * Turns the settings and the state of the followed pitch into three pieces of text and draws them
 * top to bottom, changing neither. Two separate facts choose the wording: whether a note is
 * present, and whether a band pitch above zero is known. The helpers build strings and the drawing
 * function only picks fonts, colours and spacing.
 */
#include "tessork/ui/note_readout.h"

#include <imgui.h>

#include <cstdio>
#include <string>

#include "common/ui/note_text.h"
#include "common/ui/palette.h"
#include "common/ui/section_label.h"

namespace tessork {

namespace {

constexpr float kStatusSpace = 6;
constexpr float kSplitsSpace = 14;
// The band display's frequencies before the first pitch.
constexpr float kFallbackPitch = 55.0f;

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  // Holds 159 bytes and the terminator; longer text is cut. The "·" in the patterns takes more
  // than one byte.
  char text[160];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

// Both are needed: a present note without a band pitch still shows the dash.
bool has_note(const UiState& state) {
  return state.note_present && state.band_pitch > 0;
}

std::string pitch_line(const UiState& state) {
  // Written as a negation so that a NaN also counts as no pitch. A pitch of 110 reads "110.0 Hz"
  // while a note is present and "holding 110.0 Hz" afterwards; 0 reads "no note yet · edges on 55
  // Hz".
  if (!(state.band_pitch > 0)) {
    return format("no note yet · edges on %.0f Hz", static_cast<double>(kFallbackPitch));
  }
  return format(state.note_present ? "%.1f Hz" : "holding %.1f Hz",
                static_cast<double>(state.band_pitch));
}

const char* scale_words(dsp::Scale scale) {
  switch (scale.kind()) {
    case dsp::Scale::Minor:
      return "minor";
    case dsp::Scale::Major:
      return "major";
    case dsp::Scale::RootOnly:
      return "root only";
    case dsp::Scale::Off:
      break;
  }
  return "";
}

// The first two sources return from the switch, so what follows it serves Audio alone. The same
// `pitch.note` is the fixed note for Note and names the key for Audio. With the scale off no key
// is named, so scale_words is not asked for words it lacks.
std::string source_text(const Settings& settings) {
  switch (settings.source) {
    case Source::MIDI:
      return "following MIDI";
    case Source::Note:
      return "fixed on " + dsp::note_name(settings.pitch.note);
    case Source::Audio:
      break;
  }
  if (settings.pitch.scale == dsp::Scale::Off) return "detecting pitch";
  return "detecting pitch, key " + ui::pitch_class_name(settings.pitch.note) + " " +
         scale_words(settings.pitch.scale);
}

std::string status_line(const Settings& settings, const UiState& state) {
  // No rate yet reads as no lookahead yet, not as an infinite one.
  const double rate = state.sample_rate;
  // Samples to milliseconds: 2048 at a rate of 48000 gives 42.67, shown as "43 ms".
  const double ms = rate > 0 ? 1000.0 * state.latency / rate : 0.0;
  return format("%.0f ms lookahead · %s", ms, source_text(settings).c_str());
}

ui::Rect text(ImFont& font, ImU32 colour, const std::string& s) {
  ImGui::PushFont(&font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(s.c_str());
  ImGui::PopStyleColor();
  ImGui::PopFont();
  return ui::last_item_rect();
}

void add_space(float px) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + px);
}

}  // namespace

NoteReadoutLayout draw_note_readout(const ui::Fonts& fonts, const Settings& settings,
                                    const UiState& state, float width) {
  NoteReadoutLayout layout{};
  // A long status line ("…, key A# root only") wraps rather than widen the card.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  ui::section_label(*fonts.regular11, "NOTE");
  const bool note = has_note(state);
  // The colour follows `note_present` alone, while the text also needs a pitch, so a held pitch
  // shows a dim dash.
  layout.readout =
      text(*fonts.medium54, state.note_present ? ui::palette::kTextBright : ui::palette::kTextDim,
           note ? dsp::note_name(state.note) : "—");
  layout.pitch_line = text(*fonts.mono14, ui::palette::kTextGrey, pitch_line(state));
  add_space(kStatusSpace);
  layout.status_line = text(*fonts.regular12, ui::palette::kTextGrey, status_line(settings, state));
  ImGui::PopTextWrapPos();
  add_space(kSplitsSpace);
  return layout;
}

}  // namespace tessork
