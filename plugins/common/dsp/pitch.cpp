/*
 * Converts between fractional MIDI notes, frequencies and note names, and snaps pitches to a
 * scale. Note 69 is 440 Hz and twelve notes make an octave; in names the octave is note / 12 - 1,
 * so 60 is C4. Parsing trims the text, splits it where the octave begins and hands each half to
 * its own helper, and a failure in either gives no note. The functions share only constant tables,
 * so calls don't affect each other.
 */
#include "common/dsp/pitch.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/dsp/portable_math.h"

namespace dsp {
namespace {

// Names are written with sharps only, while parsing also takes flats: "Bb3" parses to 58, which is
// written back as "A#3".
constexpr std::array<const char*, 12> kSharpNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                     "F#", "G",  "G#", "A",  "A#", "B"};

// Bit i set: interval i above the root is allowed.
constexpr std::array<std::uint16_t, Scale::kCount> kIntervalMasks = {
    0x0FFF,                                                                       // Off
    (1 << 0) | (1 << 2) | (1 << 3) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 10),  // Minor
    (1 << 0) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 7) | (1 << 9) | (1 << 11),  // Major
    (1 << 0),                                                                     // RootOnly
};

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Unicode White_Space code points.
constexpr bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Decodes the UTF-8 sequence that starts at `text[at]`; returns its length, or 0 when the bytes
// are not a well-formed sequence (then nothing is trimmed there).
std::size_t decode_utf8(std::string_view text, std::size_t at, char32_t& out) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons below. `at` must lie inside the text, as the lead byte is read before any length
  // check.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    out = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    out = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    out = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C2 A0 gives 0x02, then 0x02 << 6 | 0x20 = 0xA0, the
    // no-break space.
    out = (out << 6) | (byte(at + i) & 0x3F);
  }
  return length;
}

std::string_view trim_unicode_space(std::string_view text) {
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(text, 0, c);
    if (length == 0 || !is_unicode_space(c)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    // Steps back over at most three continuation bytes to find the lead byte of the last
    // character, as a sequence has four bytes at most.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    char32_t c = 0;
    const std::size_t length = decode_utf8(text, start, c);
    // The sequence must reach exactly to the end. With a space followed by a stray A0 byte,
    // decoding starts at the space and covers one byte of two, so trimming stops.
    if (length != text.size() - start || !is_unicode_space(c)) break;
    text.remove_suffix(length);
  }
  return text;
}

std::optional<int> pitch_class_of(std::string_view name) {
  constexpr std::array<int, 7> kNatural = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.empty() || name.size() > 2) return std::nullopt;
  const char letter = ascii_upper(name[0]);
  if (letter < 'A' || letter > 'G') return std::nullopt;
  const int natural = kNatural[static_cast<std::size_t>(letter - 'A')];
  if (name.size() == 1) return natural;
  const char accidental = name[1];
  // Only the five black keys have names, so E#, B#, Cb and Fb are not notes.
  if (accidental == '#' && letter != 'E' && letter != 'B') return natural + 1;
  // A capital B also counts as a flat, so "BB" is B flat, 10. With Cb and B# excluded, the result
  // stays within 0 … 11.
  if ((accidental == 'b' || accidental == 'B') && letter != 'C' && letter != 'F') {
    return natural - 1;
  }
  return std::nullopt;
}

std::optional<std::int32_t> parse_octave(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Accumulate the magnitude in 64 bits so an overflow past the int32 range is seen, not wrapped.
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (!is_ascii_digit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after every digit, so a long run of digits stops here before the 64-bit value can
    // overflow. 2^31 itself passes, because it is valid after a minus sign; the positive case is
    // refused below.
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

const char* Scale::name() const {
  constexpr std::array<const char*, kCount> kNames = {"Off", "Minor", "Major", "Root only"};
  return kNames[kind_ % kCount];
}

const char* Scale::help() const {
  constexpr std::array<const char*, kCount> kHelp = {
      "Any pitch, also between notes.", "Only notes of the natural minor scale.",
      "Only notes of the major scale.", "Only the root: detection picks the octave."};
  return kHelp[kind_ % kCount];
}

bool Scale::allows(int interval) const {
  // The range check comes first because a negative shift count is undefined. The shift binds
  // tighter than &, so this tests the single bit for the interval.
  return interval >= 0 && interval < 12 && (kIntervalMasks[kind_ % kCount] >> interval & 1) != 0;
}

// Tries the notes from low to high and keeps the nearest allowed one. A tie goes to the lower
// note, since only a strictly smaller distance replaces the best: 61 in C minor lies between 60
// and 62 and gives 60. Off allows every interval, so even then the result is a whole note. NaN
// gives 0, as no comparison with its distance succeeds.
float Scale::snap(float p, std::uint8_t root) const {
  // Held in 64 bits so that adding or subtracting 7 can't overflow when rounding has saturated.
  const std::int64_t rounded = round_to_int(p);
  const int root_class = root % 12;
  // Every scale has an allowed note within 6 semitones, so the window of ±7 always finds one.
  std::int64_t best = rounded;
  double best_distance = std::numeric_limits<double>::infinity();
  for (std::int64_t j = rounded - 7; j <= rounded + 7; ++j) {
    // The remainder of a negative number is negative in C++, hence the second step: j = -1 with
    // root class 0 gives -1, then 11.
    const auto interval = static_cast<int>(((j - root_class) % 12 + 12) % 12);
    if (!allows(interval)) continue;
    const double distance = std::fabs(static_cast<double>(j) - static_cast<double>(p));
    if (distance < best_distance) {
      best_distance = distance;
      best = j;
    }
  }
  return static_cast<float>(best);
}

Status Pitch::validate() const {
  if (note < kLowestNote || note > kHighestNote) return Status::error("Note out of range");
  return Status::ok();
}

float note_to_hz(float p) {
  return 440.0f * portable::exp2((p - 69.0f) / 12.0f);
}

float hz_to_note(float f) {
  // The floor keeps the logarithm finite: zero, negative and NaN input all come out near note
  // -156.
  const float floored = f > 0.001f ? f : 0.001f;  // also catches NaN
  return 69.0f + 12.0f * portable::log2(floored / 440.0f);
}

std::string note_name(std::uint8_t note) {
  return std::string(kSharpNames[note % 12]) + std::to_string(note / 12 - 1);
}

std::optional<std::uint8_t> parse_note(std::string_view text) {
  text = trim_unicode_space(text);
  std::size_t split = 0;
  while (split < text.size() && !is_ascii_digit(text[split]) && text[split] != '-') ++split;
  // Both halves must be present: text without a name before the octave, or without an octave, is
  // no note. A minus sign starts the octave, so "C-1" splits into "C" and "-1" and gives 0.
  if (split == 0 || split == text.size()) return std::nullopt;

  const auto pitch_class = pitch_class_of(text.substr(0, split));
  const auto octave = parse_octave(text.substr(split));
  if (!pitch_class || !octave) return std::nullopt;

  // Wrapping 32-bit arithmetic: every negative note becomes a large unsigned value.
  const std::uint32_t note =
      static_cast<std::uint32_t>(*pitch_class) + 12u * (static_cast<std::uint32_t>(*octave) + 1u);
  // G9 gives 7 + 12 · 10 = 127 and passes, while G#9 gives 128 and fails.
  if (note >= 128u) return std::nullopt;
  return static_cast<std::uint8_t>(note);
}

std::int32_t round_to_int(float x) {
  if (std::isnan(x)) return 0;
  // Both bounds are exact floats, and the limits are applied before the cast, which is undefined
  // outside the int32 range. Halves round away from zero: 60.5 gives 61 and -0.5 gives -1.
  if (x >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::round(x));
}

}  // namespace dsp
