/*
 * Checks the text forms in both directions: host value to text, text to host value, and repeated
 * round trips over the ranges. The tests build their own Params, a group covering the four kinds,
 * so none depends on values set by another. The formatting and parsing calls take the host value
 * as an argument or result and leave the parameters unchanged.
 */
#include "framework/params/param_text.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace fw {
namespace {

// The third variant's name differs from its id, so a test can tell that "light blue" is accepted
// and "blue" is not.
constexpr std::array<EnumVariant, 3> kColours = {
    {{"Red", "red"}, {"Green", "green"}, {"Light blue", "blue"}}};

std::string letter_name(std::int32_t v) {
  return std::string(1, static_cast<char>('A' + v));
}
std::optional<std::int32_t> parse_letter(std::string_view text) {
  // The hook accepts A to Z, 0..25, which is wider than the letter parameter's 2..10. "Z"
  // therefore passes here and is refused by the range check in parse_value.
  if (text.size() != 1 || text[0] < 'A' || text[0] > 'Z') return std::nullopt;
  return text[0] - 'A';
}

// Several ranges start away from zero, so a mix-up of plain and host values changes the expected
// text.
struct Params {
  FloatParam depth{"depth", "Depth", 0.0f, 100.0f, 50.0f, " %"};
  FloatParam gate{"gate", "Gate", -60.0f, -20.0f, -42.0f, " dB"};
  FloatParam gain{"gain", "Gain", -24.0f, 24.0f, 0.0f, " dB"};
  FloatParam time{"time", "Time", 10.0f, 1000.0f, 100.0f, " %"};
  IntParam high{"high", "High", 3, 48, 16};
  IntParam letter{"letter", "Letter", 2, 10, 4, IntText{letter_name, parse_letter}};
  BoolParam snap{"snap", "Snap", false};
  EnumParam colour{"colour", "Colour", kColours, 0};
};

TEST(ParamText, FormsOfEachKind) {
  Params p;
  struct Row {
    const Param* param;
    double host;
    const char* text;
  };
  // Worked rows: gate at 0.45 is -60 + 0.45 * 40 = -42, high at 13 is 3 + 13 = 16, and letter at 2
  // is plain 4, which its hook prints as "E".
  const std::array<Row, 12> rows = {{
      {&p.depth, 0.5, "50 %"},
      {&p.gate, 0.45, "-42 dB"},
      {&p.gain, 0.5, "0 dB"},
      {&p.depth, 0.001, "0.1 %"},
      {&p.time, 1.0, "1000 %"},
      {&p.high, 13.0, "16"},
      {&p.high, 0.0, "3"},
      {&p.letter, 2.0, "E"},
      {&p.snap, 0.0, "Off"},
      {&p.snap, 0.51, "On"},
      {&p.colour, 0.0, "Red"},
      {&p.colour, 2.0, "Light blue"},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(format_value(*row.param, row.host), row.text);
  }
}

TEST(ParamText, ParsesTextsToHostValues) {
  Params p;
  struct Row {
    const Param* param;
    const char* text;
    std::optional<double> host;
  };
  // Worked rows: "-42 dB" is (-42 + 60) / 40 = 0.45, "99" is clamped to 48 and gives 45, and "F"
  // is 5 - 2 = 3. "1e39" is finite as a double but too large for the float it is read as.
  const std::array<Row, 20> rows = {{
      {&p.depth, "50 %", 0.5},
      {&p.depth, " 25 ", 0.25},
      {&p.depth, "+75%", 0.75},
      {&p.depth, "250 %", 1.0},
      {&p.depth, "50 dB", std::nullopt},
      {&p.depth, "fifty", std::nullopt},
      {&p.depth, "nan", std::nullopt},
      {&p.depth, "1e39", std::nullopt},
      {&p.gate, "-42 dB", 0.45},
      {&p.high, "16", 13.0},
      {&p.high, "15.6", 13.0},
      {&p.high, "99", 45.0},
      {&p.high, "16 things", std::nullopt},
      {&p.letter, "F", 3.0},
      {&p.letter, "Z", std::nullopt},
      {&p.snap, "ON", 1.0},
      {&p.snap, "false", 0.0},
      {&p.snap, "maybe", std::nullopt},
      {&p.colour, "light BLUE", 2.0},
      {&p.colour, "blue", std::nullopt},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto host = parse_value(*row.param, row.text);
    // Once both sides are known to agree on having a value, reading row.host below is valid.
    ASSERT_EQ(host.has_value(), row.host.has_value());
    if (host) {
      EXPECT_NEAR(*host, *row.host, 1e-9);
    }
  }
}

// What validators do: evenly spaced host values, value → text → value → text → value, where
// both texts and the two parsed values must match exactly.
TEST(ParamText, RoundTripsAcrossEveryRange) {
  Params p;
  const std::array<const Param*, 8> params = {&p.depth, &p.gate,   &p.gain, &p.time,
                                              &p.high,  &p.letter, &p.snap, &p.colour};
  for (const Param* param : params) {
    SCOPED_TRACE(param->info().id);
    constexpr int kSteps = 1001;
    for (int i = 0; i < kSteps; ++i) {
      // The 1001 points include both ends of the domain. For stepped kinds most of them fall
      // between indices, 0.045 apart for high, so rounding is tested too.
      const double host = param->info().host_max() * i / (kSteps - 1);
      const std::string text1 = format_value(*param, host);
      const auto value2 = parse_value(*param, text1);
      ASSERT_TRUE(value2) << text1;
      const std::string text2 = format_value(*param, *value2);
      const auto value3 = parse_value(*param, text2);
      ASSERT_TRUE(value3) << text2;
      ASSERT_EQ(text1, text2) << "host " << host;
      // Exact equality, not EXPECT_NEAR: after the first text the value must no longer drift.
      ASSERT_EQ(*value2, *value3) << text1;
    }
  }
}

TEST(ShortestText, ReadsBackToTheSameFloat) {
  EXPECT_EQ(shortest_text(0.1f), "0.1");
  EXPECT_EQ(shortest_text(50.0f), "50");
  EXPECT_EQ(shortest_text(-42.0f), "-42");
  // The exponent form wins because it is shorter than "0.00001".
  EXPECT_EQ(shortest_text(1e-5f), "1e-05");
}

}  // namespace
}  // namespace fw
