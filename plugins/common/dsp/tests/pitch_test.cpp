/*
 * Runs the pitch code against fixed tables and a few sweeps, covering validation, note names, text
 * parsing, note/frequency conversion, scale snapping and rounding. Parsing and naming are checked
 * separately against literal values and then against each other, so a matching error in both
 * directions would still show up in the tables. Much of the weight is on edges: values one step
 * outside a range, NaN and infinities, and numbers past the 32-bit limit. The tests share no state
 * and can run in any order.
 */
#include "common/dsp/pitch.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace dsp {
namespace {

TEST(PitchValidate, AcceptsTwelveToSeventyTwo) {
  struct Row {
    std::uint8_t note;
    bool ok;
  };
  // Both ends of the range are inclusive, so 12 and 72 pass while their outer neighbours 11 and 73
  // fail.
  constexpr std::array<Row, 6> kRows = {
      {{12, true}, {72, true}, {29, true}, {11, false}, {73, false}, {0, false}}};
  for (const auto& row : kRows) {
    // The cast to int makes the trace print a number; a std::uint8_t would be streamed as a
    // character.
    SCOPED_TRACE(int{row.note});
    const Status status = Pitch{false, Scale::Off, row.note}.validate();
    EXPECT_EQ(status.is_ok(), row.ok);
    if (!row.ok) {
      EXPECT_STREQ(status.message(), "Note out of range");
    }
  }
}

// 29 is F1 because 12 · (1 + 1) + 5 = 29, and it lies inside the 12 to 72 that validate accepts.
TEST(PitchDefaults, AreFollowOffKeyLockOffNoteF1) {
  const Pitch p;
  EXPECT_FALSE(p.bends);
  EXPECT_EQ(p.scale, Scale::Off);
  EXPECT_EQ(p.note, 29);
}

TEST(NoteName, SharpNamesAndOctave) {
  struct Row {
    std::uint8_t note;
    const char* name;
  };
  // The octave is note / 12 − 1 and the remainder picks the name. The full byte range has a name,
  // not just MIDI notes: 255 = 21 · 12 + 3 gives D# in octave 20.
  constexpr std::array<Row, 9> kRows = {{{0, "C-1"},
                                         {11, "B-1"},
                                         {12, "C0"},
                                         {29, "F1"},
                                         {60, "C4"},
                                         {61, "C#4"},
                                         {69, "A4"},
                                         {127, "G9"},
                                         {255, "D#20"}}};
  for (const auto& row : kRows) EXPECT_EQ(note_name(row.note), row.name) << int{row.note};
}

TEST(ParseNote, AcceptsAndRejects) {
  struct Row {
    std::string_view text;
    int expected;  // -1: no note
  };
  using namespace std::string_view_literals;
  // Expected values follow 12 · (octave + 1) + semitone, so Eb3 is 12 · 4 + 3 = 51. In "bb2" the
  // first b is the letter and the second the flat. Some literals are split so that an octal or hex
  // escape does not swallow the characters after it, and the sv suffix keeps the length past the
  // embedded NUL, where a plain literal would shrink to "C".
  const std::array kRows = {
      Row{"C4", 60},
      Row{"  c4 \t", 60},
      Row{"db-1", 1},
      Row{"G9", 127},
      Row{"Eb3", 51},
      Row{"EB3", 51},
      Row{"d#3", 51},
      Row{"bb2", 46},
      Row{"C-1", 0},
      Row{"F1", 29},
      Row{"A4", 69},
      Row{"\u00a0\u3000F1\u2028", 29},  // Unicode spaces are trimmed like ASCII ones
      Row{"C-2", -1},                   // -12 wraps to a large unsigned value
      Row{"e#3", -1},
      Row{"Cb3", -1},
      Row{"H3", -1},
      Row{"C# 4", -1},
      Row{"C", -1},
      Row{"4", -1},
      Row{"C+4", -1},
      Row{"G#9", -1},  // 128
      Row{"", -1},
      Row{"   ", -1},
      Row{"C-", -1},
      Row{"C4x", -1},
      Row{"C4-", -1},
      Row{"C--1", -1},
      Row{"C99999999999", -1},  // beyond the int32 range
      Row{"C2147483648", -1},   // int32 max + 1
      Row{"C-2147483649", -1},
      Row{"\u00c74", -1},   // non-ASCII letter
      Row{"C\u00a04", -1},  // inner space is not trimmed
      Row{"C\0"
          "4"sv,
          -1},  // embedded NUL
      Row{"\xff"
          "C4",
          -1},                   // invalid UTF-8 is not space
      Row{"C\xef\xbc\x94", -1},  // fullwidth digit 4
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::string(row.text));
    const auto note = parse_note(row.text);
    if (row.expected < 0) {
      // The streamed message is evaluated only when the expectation fails, which is exactly when
      // note holds a value to dereference.
      EXPECT_FALSE(note.has_value()) << int{*note};
    } else {
      // ASSERT leaves the test here, so the next line cannot dereference an empty optional; the
      // remaining rows are then skipped.
      ASSERT_TRUE(note.has_value());
      EXPECT_EQ(*note, row.expected);
    }
  }
}

// Here the octave itself fits in an int32 and only the multiplication wraps, unlike "C2147483648"
// in the table above, whose octave does not fit and is rejected.
TEST(ParseNote, OctaveArithmeticWrapsIn32Bits) {
  // 12 · (357913941 + 1) = 2^32 + 8: the documented wrap lands on note 8.
  EXPECT_EQ(parse_note("C357913941"), std::optional<std::uint8_t>{8});
  // 12 · (−2^31 + 1) wraps to 12.
  EXPECT_EQ(parse_note("C-2147483648"), std::optional<std::uint8_t>{12});
}

TEST(ParseNote, RoundTripsEveryNoteName) {
  // Stops at 127 because parse_note yields no note from 128 up, even though note_name still names
  // those values.
  for (int n = 0; n < 128; ++n) {
    const auto parsed = parse_note(note_name(static_cast<std::uint8_t>(n)));
    ASSERT_TRUE(parsed.has_value()) << n;
    EXPECT_EQ(*parsed, n);
  }
}

TEST(Conversions, NoteAndHz) {
  EXPECT_EQ(note_to_hz(69.0f), 440.0f);
  EXPECT_NEAR(note_to_hz(29.0f), 43.6535f, 1e-3f);
  EXPECT_NEAR(note_to_hz(12.0f), 16.3516f, 1e-3f);
  EXPECT_NEAR(hz_to_note(440.0f), 69.0f, 1e-5f);
  EXPECT_NEAR(hz_to_note(55.0f), 33.0f, 1e-5f);
  // −155.9657 is 69 + 12 · log2(f / 440) at f = 0.001 Hz, so zero reads as a tiny positive
  // frequency instead of minus infinity.
  EXPECT_NEAR(hz_to_note(0.0f), -155.9657f, 1e-3f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float f : {-1.0f, -std::numeric_limits<float>::infinity(), nan}) {
    EXPECT_TRUE(std::isfinite(hz_to_note(f))) << f;
  }
  // The 0.37 step lands mostly on fractional notes, so the round trip also covers pitches between
  // the semitones.
  for (float p = 0.0f; p < 128.0f; p += 0.37f) EXPECT_NEAR(hz_to_note(note_to_hz(p)), p, 2e-4f);
}

TEST(ScaleSnap, NearestAllowedNoteLowerOnTies) {
  struct Row {
    Scale scale;
    float p;
    std::uint8_t root;
    float expected;
  };
  // A note is allowed by its distance from the root modulo 12. With root 29, 70 gives 41 mod 12 =
  // 5, the fourth, while 71 gives 6, which the major scale lacks.
  const std::array kRows = {
      Row{Scale::Major, 70.4f, 29, 70.0f},     // B-flat, the fourth of F
      Row{Scale::Major, 70.6f, 29, 70.0f},     // B is not in F major; 72 is 1.4 away
      Row{Scale::Major, 66.5f, 29, 67.0f},     // G 0.5 away, F 1.5 away
      Row{Scale::RootOnly, 35.0f, 29, 29.0f},  // exactly between 29 and 41: the lower wins
      Row{Scale::Minor, 63.2f, 12, 63.0f},     // E-flat, the minor third of C
      Row{Scale::Major, 63.2f, 12, 64.0f},     // E: 63 not allowed, 64 nearer than 62
      Row{Scale::RootOnly, 0.4f, 24, 0.0f},    // roots below zero are found too
      Row{Scale::RootOnly, -3.0f, 24, 0.0f},
      Row{Scale::Minor, 60.0f, 72, 60.0f},  // only the root's pitch class matters
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::to_string(row.p) + " " + row.scale.name());
    EXPECT_EQ(row.scale.snap(row.p, row.root), row.expected);
  }
}

TEST(ScaleSnap, ExtremeInputsStayFiniteAndAllowed) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // ±3.0e9 is finite but outside the int32 range, so it exercises the same limit as the infinities
  // when a pitch is turned into a whole note.
  for (const float p : {inf, -inf, nan, 3.0e9f, -3.0e9f}) {
    SCOPED_TRACE(p);
    const float snapped = Scale(Scale::Minor).snap(p, 29);
    EXPECT_TRUE(std::isfinite(snapped));
  }
  // NaN has no nearest note; the expected 0 agrees with what round_to_int returns for NaN.
  EXPECT_EQ(Scale(Scale::RootOnly).snap(nan, 0), 0.0f);
}

TEST(ScaleNames, NamesAndHelpTexts) {
  EXPECT_STREQ(Scale(Scale::Off).name(), "Off");
  EXPECT_STREQ(Scale(Scale::RootOnly).name(), "Root only");
  EXPECT_STREQ(Scale(Scale::Minor).help(), "Only notes of the natural minor scale.");
  EXPECT_STREQ(Scale(Scale::RootOnly).help(), "Only the root: detection picks the octave.");
}

TEST(RoundToInt, HalfAwayFromZeroSaturating) {
  EXPECT_EQ(round_to_int(2.5f), 3);
  EXPECT_EQ(round_to_int(-2.5f), -3);
  EXPECT_EQ(round_to_int(45.4f), 45);
  EXPECT_EQ(round_to_int(std::numeric_limits<float>::quiet_NaN()), 0);
  // 1e20 is far beyond the int32 range, where a bare float-to-int cast is undefined behaviour, so
  // the result must be clamped to the limits.
  EXPECT_EQ(round_to_int(1e20f), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(round_to_int(-1e20f), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace dsp
