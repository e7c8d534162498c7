/*
 * Draws the picker and applies its clicks to the pitch in the same pass. The class buttons work
 * from the note as it was on entry, while the octave row reads it afresh, so a class clicked in
 * this frame already counts there. Each button's rectangle is taken before another item is drawn.
 */
#include "common/ui/note_picker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/ui/button.h"
#include "common/ui/note_text.h"
#include "common/ui/palette.h"
#include "common/ui/row.h"
#include "common/ui/section_label.h"

namespace ui {

namespace {

constexpr int kPerRow = 6;
constexpr const char* kMinus = "\u2212";

int octave_of(int note) {
  // Note 12 gives 0, 71 gives 4 and 72 gives 5.
  return note / 12 - 1;
}

void text(ImFont& font, ImU32 colour, const std::string& s) {
  ImGui::PushFont(&font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(s.c_str());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

}  // namespace

NotePickerLayout note_picker(const Fonts& fonts, dsp::Pitch& pitch, bool octave_row) {
  NotePickerLayout layout{};
  ImGui::PushID("note-picker");
  // A group, so the second row of classes starts under the first wherever the picker stands.
  ImGui::BeginGroup();
  // A copy, so the highlight and the base octave hold still while a click changes the pitch.
  const int n = pitch.note;
  const int pitch_class = n % 12;
  const int base = n - pitch_class;
  for (int i = 0; i < 12; ++i) {
    if (i % kPerRow != 0) ImGui::SameLine();
    // The index serves as a note: 0 to 11 cover each class once, and the octave is cut off.
    const std::string name = pitch_class_name(static_cast<std::uint8_t>(i));
    if (button(name.c_str(), *fonts.regular16, i == pitch_class, std::nullopt,
               ImVec2(kPickerButtonWidth, kPickerButtonHeight))) {
      // From note 72 the base is 72 too, so D asks for 74 and is pulled back to 72.
      pitch.note = static_cast<std::uint8_t>(
          std::clamp(base + i, int{dsp::kLowestNote}, int{dsp::kHighestNote}));
    }
    layout.classes[static_cast<std::size_t>(i)] = last_item_rect();
  }

  if (octave_row) {
    ImFont& font = *fonts.regular16;
    Row row(ImGui::GetCursorScreenPos(), button_size(kMinus, font).y);
    row.place(fonts.regular11->FontSize);
    section_label(*fonts.regular11, "OCTAVE");
    row.next();
    row.place(button_size(kMinus, font).y);
    // The test runs before the step, so note 20 stays 20 rather than being clamped to 12, which
    // would change its class.
    if (button(kMinus, font) && pitch.note - 12 >= dsp::kLowestNote) pitch.note -= 12;
    layout.octave_down = row.next();
    row.place(fonts.mono12->FontSize);
    text(*fonts.mono12, palette::kTextBright, std::to_string(octave_of(pitch.note)));
    row.next();
    row.place(button_size("+", font).y);
    if (button("+", font) && pitch.note + 12 <= dsp::kHighestNote) pitch.note += 12;
    layout.octave_up = row.next();
    row.place(font.FontSize);
    text(font, palette::kAccentPink, dsp::note_name(pitch.note));
    row.next();
    row.end();
  }
  ImGui::EndGroup();
  ImGui::PopID();
  return layout;
}

}  // namespace ui
