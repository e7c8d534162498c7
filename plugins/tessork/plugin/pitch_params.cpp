/*
 * Sets up the pitch parameters with their texts and turns their current values into a dsp::Pitch,
 * bringing bad ones into range on the way.
 */
#include "tessork/plugin/pitch_params.h"

#include <algorithm>
#include <array>

namespace tessork {
namespace {

// Rows must follow the numbering of dsp::Scale::Kind, because to_pitch casts the chosen index
// straight to it.
constexpr std::array<fw::EnumVariant, dsp::Scale::kCount> kScales = {{
    {"Off", "free"},
    {"Minor", "minor"},
    {"Major", "major"},
    {"Root only", "root"},
}};

std::string note_text(std::int32_t note) {
  // Clamped before narrowing, as 300 would otherwise wrap to 44.
  return dsp::note_name(static_cast<std::uint8_t>(std::clamp(note, 0, 127)));
}

std::optional<std::int32_t> parse_note_text(std::string_view text) {
  const auto note = dsp::parse_note(text);
  if (!note) return std::nullopt;
  return std::int32_t{*note};
}

}  // namespace

PitchParams::PitchParams()
    : note("note", "Note", dsp::kLowestNote, dsp::kHighestNote, dsp::Pitch{}.note,
           fw::IntText{note_text, parse_note_text}),
      scale("scale", "Key lock", kScales, dsp::Scale::Off),
      bends("bends", "Follow bends", false) {}

void PitchParams::list(std::vector<fw::ParamEntry>& entries) {
  // The entries point at this object's members, so it must outlive the list and stay where it is.
  for (fw::Param* param : std::initializer_list<fw::Param*>{&note, &scale, &bends}) {
    entries.push_back({param->info().id, param, ""});
  }
}

dsp::Pitch PitchParams::to_pitch() const {
  const std::int32_t index = scale.index();
  // The cast is reached for indices 1 to kCount − 1; 0, negative and larger ones all give Off.
  const auto kind = index >= 1 && index < dsp::Scale::kCount ? static_cast<dsp::Scale::Kind>(index)
                                                             : dsp::Scale::Off;
  return dsp::Pitch{bends.value(), dsp::Scale(kind),
                    static_cast<std::uint8_t>(std::clamp<std::int32_t>(
                        note.value(), dsp::kLowestNote, dsp::kHighestNote))};
}

}  // namespace tessork
