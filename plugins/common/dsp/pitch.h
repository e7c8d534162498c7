// The note vocabulary shared by the engine, the parameters and the editor.
//
// Notes follow MIDI: 69 is A4 at 440 Hz, 60 is C4, one unit is one equal-tempered semitone.
// Inside the library pitches are floats and may be fractional; stored notes are 8-bit.
// Every function is pure. [any thread]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/dsp/status.h"

namespace dsp {

// Key-lock choice: which pitch classes above the root a detected pitch may snap to.
class Scale {
 public:
  enum Kind : std::uint8_t { Off = 0, Minor = 1, Major = 2, RootOnly = 3 };
  static constexpr int kCount = 4;

  constexpr Scale(Kind kind = Off) : kind_(kind) {}  // NOLINT: implicit by design, like an enum
  constexpr Kind kind() const { return kind_; }
  constexpr friend bool operator==(Scale a, Scale b) { return a.kind_ == b.kind_; }

  // The shown name ("Root only") and the help text of the choice.
  const char* name() const;
  const char* help() const;
  // Whether an interval of 0..11 semitones above the root belongs to the scale.
  bool allows(int interval) const;

  // The allowed note nearest to `p`, as a whole number; of two equally near notes the lower.
  // Only meaningful for a scale other than Off. NaN snaps around note 0.
  float snap(float p, std::uint8_t root) const;

 private:
  Kind kind_;
};

// Where a followed pitch comes from: detected from the audio, the MIDI notes sent to the
// plug-in, or the fixed `Pitch::note` that the audio only starts and stops.
enum class Source : std::uint8_t { Audio = 0, MIDI = 1, Note = 2 };

inline constexpr std::uint8_t kLowestNote = 12;   // C0
inline constexpr std::uint8_t kHighestNote = 72;  // C5

struct Pitch {
  bool bends = false;        // follow bends: retune on every bend, switch notes faster
  Scale scale = Scale::Off;  // key lock for detected pitches
  std::uint8_t note = 29;    // fixed note of the Note source and key-lock root (F1)

  // "Note out of range" unless `note` is 12..72.
  Status validate() const;

  constexpr friend bool operator==(const Pitch&, const Pitch&) = default;
};

// 440 · 2^((p − 69) / 12)
float note_to_hz(float p);
// 69 + 12 · log2(f / 440), with f floored at 0.001 Hz so the result is finite for any finite f.
float hz_to_note(float f);
// "C-1" for 0, "F1" for 29, "G9" for 127: sharp names followed by the octave.
std::string note_name(std::uint8_t note);
// Accepts names such as "C4", " db-1 ", "G9"; nothing for any other text or a note above 127.
std::optional<std::uint8_t> parse_note(std::string_view text);

// Round half away from zero, saturating to the int32 range; NaN gives 0.
std::int32_t round_to_int(float x);

}  // namespace dsp
