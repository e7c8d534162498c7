/*
 * Checks the saved-state text in both directions: exact output, round trips, and what decoding
 * skips or refuses. A test typically sets bases in one Params, encodes its set, decodes against a
 * set and calls apply_values before reading the bases back, because decoding alone changes no
 * parameter. Skipped members still give a decoded state, while malformed text gives none, and the
 * two tables of rows keep these outcomes apart.
 */
#include "framework/state/state_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "framework/params/param_text.h"
#include "framework/state/json_writer.h"

namespace fw {
namespace {

// Each variant is a display name followed by the id that is saved. The second pair differs only in
// case, so a row using "Minor" shows that lookup goes by id and respects case.
constexpr std::array<EnumVariant, 2> kScales = {{{"Off", "free"}, {"Minor", "minor"}}};

// The set holds the addresses of the parameters, so it is declared after them and a copy of this
// struct would not be independent. It lists them out of id order, which lets the encoding test see
// the sorting.
struct Params {
  FloatParam depth{"depth", "Depth", 0.0f, 100.0f, 50.0f, " %"};
  IntParam high{"high", "High", 3, 48, 16};
  BoolParam snap{"snap", "Snap", false};
  EnumParam scale{"scale", "Key lock", kScales, 0};
  FloatParam gate{"gate", "Gate", -60.0f, -20.0f, -42.0f, " dB"};
  ParamSet set{{{"snap", &snap, ""},
                {"depth", &depth, ""},
                {"scale", &scale, ""},
                {"high", &high, ""},
                {"gate", &gate, ""}}};

  // The order is depth, high, snap, scale, gate, and the expected arrays below must follow it. A
  // bool reads as 0 or 1 and an enumeration as its index.
  std::array<double, 5> bases() const {
    return {depth.base(), high.base(), snap.base(), scale.base(), gate.base()};
  }
};

TEST(StateCodec, EncodesMembersInIdOrderWithKindTags) {
  Params p;
  // The field's value is itself JSON but is stored as plain text, so its quotes come out escaped.
  const std::string text = encode_state("1.2.3", p.set, {{"editor", R"({"size":[1,2]})"}});
  EXPECT_EQ(text, R"({"version":"1.2.3","params":{"depth":{"f32":50.0},"gate":{"f32":-42.0},)"
                  R"("high":{"i32":16},"scale":{"string":"free"},"snap":{"bool":false}},)"
                  R"("fields":{"editor":"{\"size\":[1,2]}"}})");
}

TEST(StateCodec, WritesFloatsShortestWithAFractionAndNonFiniteAsNull) {
  Params p;
  struct Row {
    float value;
    const char* json;
  };
  // Shortest means the fewest digits that read back as the same float: 0.1f widened to double
  // would print as 0.10000000149011612. JSON has no NaN or infinity, hence null.
  const std::array<Row, 7> rows = {{{0.1f, "0.1"},
                                    {100.0f, "100.0"},
                                    {-0.0f, "-0.0"},
                                    {1e-5f, "1e-05"},
                                    {3.4028235e38f, "3.4028235e+38"},
                                    {std::numeric_limits<float>::quiet_NaN(), "null"},
                                    {-std::numeric_limits<float>::infinity(), "null"}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    p.depth.set_base(row.value);
    const std::string text = encode_state("v", p.set, {});
    // The closing brace makes the match exact; without it "0.1" would also accept a longer number
    // such as 0.10000000149.
    EXPECT_NE(text.find(std::string(R"("depth":{"f32":)") + row.json + "}"), std::string::npos)
        << text;
  }
}

TEST(StateCodec, RoundTripsEveryKindIncludingOutOfRangeValues) {
  Params a;
  // This is 0.3f written as a double, so narrowing it to float and widening it again is exact and
  // the equality check below can hold.
  a.depth.set_base(0.30000001192092896);
  a.high.set_base(99.0);
  a.snap.set_base(1.0);
  a.scale.set_base(7.0);  // no such variant: saved as an index
  // Saved as null. The target's gate starts at -42, so finding NaN there afterwards proves that
  // null was restored and not skipped.
  a.gate.set_base(std::numeric_limits<double>::quiet_NaN());
  const std::string text = encode_state("v", a.set, {{"k", "v\"\\\n"}});
  Params b;
  const auto decoded = decode_state(text, b.set);
  ASSERT_TRUE(decoded);
  decoded->apply_values();
  EXPECT_EQ(b.depth.base(), a.depth.base());
  EXPECT_EQ(b.high.base(), 99.0);
  EXPECT_EQ(b.snap.base(), 1.0);
  EXPECT_EQ(b.scale.base(), 7.0);
  EXPECT_TRUE(std::isnan(b.gate.base()));
  EXPECT_EQ(decoded->fields.at("k"), "v\"\\\n");
  // Comparing texts covers the NaN too, which would never compare equal as a value.
  EXPECT_EQ(encode_state("v", b.set, decoded->fields), text);
}

TEST(StateCodec, EveryFloatSurvivesTextAndBack) {
  std::mt19937 rng(20240611);
  SCOPED_TRACE("seed 20240611");
  Params a;
  Params b;
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns reach subnormals and extreme exponents, which a uniform range of values
    // would hardly touch.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    // About 1 pattern in 256 has all exponent bits set, meaning infinity or NaN; those are written
    // as null and cannot keep their bits.
    if (!std::isfinite(value)) continue;
    a.depth.set_base(value);
    const auto decoded = decode_state(encode_state("v", a.set, {}), b.set);
    ASSERT_TRUE(decoded);
    decoded->apply_values();
    // Bits are compared because 0.0 == -0.0 would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(b.depth.base())),
              std::bit_cast<std::uint32_t>(value))
        << shortest_text(value);
  }
}

// Well-formed text: each member stands alone; the ones that do not fit are skipped.
TEST(StateCodec, SkipsMembersThatDoNotFitTheirParameter) {
  struct Row {
    const char* name;
    const char* json;
    std::array<double, 5> expected;  // depth, high, snap, scale, gate
  };
  // Two numbers are picked for their size: 4294967296 is 2^32, which would become 0 if cut to 32
  // bits, so keeping 16 shows a range check; 1e300 is above the largest float, about 3.4e38, and
  // so turns into infinity.
  const std::array<Row, 14> rows = {{
      {"all defaults kept for an empty object", "{}", {50, 16, 0, 0, -42}},
      {"float from f32", R"({"params":{"depth":{"f32":12.5}}})", {12.5, 16, 0, 0, -42}},
      {"float from an integer number", R"({"params":{"depth":{"f32":12}}})", {12, 16, 0, 0, -42}},
      {"float from i32 is skipped",
       R"({"params":{"depth":{"i32":12},"high":{"i32":9}}})",
       {50, 9, 0, 0, -42}},
      {"int from f32 is skipped", R"({"params":{"high":{"f32":9.0}}})", {50, 16, 0, 0, -42}},
      {"int beyond int32 is skipped",
       R"({"params":{"high":{"i32":4294967296}}})",
       {50, 16, 0, 0, -42}},
      {"int out of range is kept", R"({"params":{"high":{"i32":-7}}})", {50, -7, 0, 0, -42}},
      {"bool from a number is skipped", R"({"params":{"snap":{"bool":1}}})", {50, 16, 0, 0, -42}},
      {"enum from its id", R"({"params":{"scale":{"string":"minor"}}})", {50, 16, 0, 1, -42}},
      {"enum from an unknown id is skipped",
       R"({"params":{"scale":{"string":"Minor"}}})",
       {50, 16, 0, 0, -42}},
      {"enum from an index", R"({"params":{"scale":{"i32":1}}})", {50, 16, 0, 1, -42}},
      {"unknown parameter is skipped",
       R"({"params":{"nope":{"f32":1.0},"gate":{"f32":-30.0}}})",
       {50, 16, 0, 0, -30}},
      {"two kinds in one member are skipped",
       R"({"params":{"depth":{"f32":1.0,"i32":1}}})",
       {50, 16, 0, 0, -42}},
      {"huge float becomes infinity",
       R"({"params":{"depth":{"f32":1e300}}})",
       {std::numeric_limits<double>::infinity(), 16, 0, 0, -42}},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Fresh parameters for each row, since the expected arrays list the defaults for whatever the
    // row leaves alone.
    Params p;
    const auto decoded = decode_state(row.json, p.set);
    ASSERT_TRUE(decoded);
    decoded->apply_values();
    EXPECT_EQ(p.bases(), row.expected);
  }
}

TEST(StateCodec, RefusesMalformedTextWithoutChangingAnything) {
  struct Row {
    const char* name;
    std::string json;
  };
  // The byte 0xFF never occurs in UTF-8; that row is an ordinary literal because a raw one would
  // keep the backslash. The 100000 nested arrays are balanced, so depth is the only thing wrong
  // with them, and they could exhaust the stack of a recursive parser.
  const std::array<Row, 9> rows = {{
      {"empty", ""},
      {"not JSON", "hello"},
      {"truncated", R"({"params":{"depth":{"f32":12.5})"},
      {"array at the root", "[]"},
      {"params not an object", R"({"params":[1,2]})"},
      {"fields not an object", R"({"params":{"depth":{"f32":1.0}},"fields":"x"})"},
      {"invalid UTF-8", "{\"params\":{\"depth\":{\"f32\":12.5}},\"fields\":{\"k\":\"\xff\"}}"},
      {"deep nesting", R"({"params":{"high":{"i32":20}},"fields":{"k":)" +
                           std::string(100000, '[') + std::string(100000, ']') + "}}"},
      {"trailing garbage", R"({"params":{"snap":{"bool":true},"gate":{"f32":-30.0}}} x)"},
  }};
  // Rows with valid parameter members fail only after them: a decoder that applied what it had
  // read before failing would change those values.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Params p;
    EXPECT_FALSE(decode_state(row.json, p.set));
    EXPECT_EQ(p.bases(), (std::array<double, 5>{50, 16, 0, 0, -42}));
  }
}

TEST(StateCodec, KeepsOnlyStringFields) {
  Params p;
  const auto decoded = decode_state(R"({"fields":{"a":"x","b":5,"c":{"d":"e"}}})", p.set);
  ASSERT_TRUE(decoded);
  // Non-string members are dropped one by one without failing the load, and the nested "d" is not
  // lifted to the top level.
  EXPECT_EQ(decoded->fields, (Fields{{"a", "x"}}));
}

TEST(JsonWriter, EscapesControlCharacters) {
  JsonWriter out;
  out.string(std::string("a\x01\tb", 4));
  EXPECT_EQ(out.text(), R"("a\u0001\tb")");
}

}  // namespace
}  // namespace fw
