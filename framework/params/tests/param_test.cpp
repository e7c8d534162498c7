/*
 * Checks the id hash, the mapping between host and plain values, modulation, restored values and
 * the lookups of ParamSet. Several tests run a table of rows in order against shared parameters,
 * so a row can depend on the value an earlier row left behind; keep that in mind when adding or
 * moving rows.
 */
#include "framework/params/param.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "framework/params/param_id.h"
#include "framework/params/param_set.h"

namespace fw {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// EnumParam needs its variants to outlive it, which a table at namespace scope does for each test.
constexpr std::array<EnumVariant, 3> kColours = {
    {{"Red", "red"}, {"Green", "green"}, {"Blue", "blue"}}};

TEST(ParamHash, ThirtyOneMultiplierWithBit31Cleared) {
  EXPECT_EQ(param_hash(""), 0u);
  EXPECT_EQ(param_hash("a"), 97u);
  EXPECT_EQ(param_hash("ab"), 97u * 31u + 98u);
  // 31^7 · 'z' overflows 32 bits: the wrapped value with bit 31 cleared.
  std::uint32_t h = 0;
  for (char c : std::string("zzzzzzzz")) h = h * 31u + static_cast<unsigned char>(c);
  EXPECT_EQ(param_hash("zzzzzzzz"), h & 0x7fffffffu);
  // The last byte is added without a multiplier, so "gain-2" hashes to one more than "gain-1". The
  // loop stops at 4 to keep the number a single digit.
  for (int band = 1; band < 4; ++band) {
    const std::string id = "gain-" + std::to_string(band);
    const std::string next = "gain-" + std::to_string(band + 1);
    EXPECT_EQ(param_hash(next), param_hash(id) + 1) << id;
  }
}

TEST(Param, HostValuesMapToPlainValuesAndClamp) {
  FloatParam depth("depth", "Depth", 0.0f, 100.0f, 50.0f, " %");
  IntParam mid("mid", "Mid", 2, 16, 4);
  BoolParam snap("snap", "Snap", false);
  EnumParam colour("colour", "Colour", kColours, 0);
  struct Row {
    const char* name;
    Param* param;
    double host;
    double plain;
  };
  // Stepped kinds round the index and then add the minimum: for mid, 3.4 gives 3 + 2 = 5 and 3.5
  // gives 4 + 2 = 6. The NaN and infinity rows expect 100 because "float top" was the last row to
  // set depth.
  const std::array<Row, 16> rows = {{
      {"float middle", &depth, 0.25, 25.0},
      {"float above range", &depth, 2.0, 100.0},
      {"float below range", &depth, -3.0, 0.0},
      {"float top", &depth, 1.0, 100.0},
      {"int index rounds down", &mid, 3.4, 5.0},
      {"int index rounds half up", &mid, 3.5, 6.0},
      {"int above range", &mid, 100.0, 16.0},
      {"int below range", &mid, -5.0, 2.0},
      {"bool exactly half is off", &snap, 0.5, 0.0},
      {"bool above half is on", &snap, 0.51, 1.0},
      {"bool above range", &snap, 7.0, 1.0},
      {"enum rounds", &colour, 1.6, 2.0},
      {"enum above range", &colour, 9.0, 2.0},
      {"enum below range", &colour, -1.0, 0.0},
      {"float NaN is ignored", &depth, kNaN, 100.0},
      {"float infinity is ignored", &depth, std::numeric_limits<double>::infinity(), 100.0},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.param->set_host_value(row.host);
    EXPECT_EQ(row.param->plain(), row.plain);
    // With no modulation set, the plain value is the base value itself.
    EXPECT_EQ(row.param->base(), row.plain);
  }
}

TEST(Param, DefaultsInTheHostDomain) {
  const FloatParam time("time", "Time", 10.0f, 1000.0f, 100.0f, " %");
  const IntParam high("high", "High", 3, 48, 16);
  const EnumParam colour("colour", "Colour", kColours, 2);
  // (100 - 10) / (1000 - 10) is 0.0909...; for high, the host value is 16 - 3 = 13 out of 48 - 3 =
  // 45 steps.
  EXPECT_NEAR(time.host_value(), 0.09090909, 1e-8);
  EXPECT_EQ(high.host_value(), 13.0);
  EXPECT_EQ(high.info().host_max(), 45.0);
  EXPECT_NEAR(high.normalized(), 13.0 / 45.0, 1e-12);
  EXPECT_EQ(colour.host_value(), 2.0);
  EXPECT_EQ(colour.index(), 2);
}

TEST(Param, ModulationMovesThePlainValueWithinRange) {
  FloatParam depth("depth", "Depth", 0.0f, 100.0f, 50.0f, " %");
  IntParam mid("mid", "Mid", 2, 16, 4);
  struct Row {
    const char* name;
    Param* param;
    double amount;
    double plain;
  };
  // Amounts are in host units: 0.1 of a range of 100 moves 50 to 60, while 2.0 on an integer means
  // two steps, 4 to 6. Each amount replaces the one before, which is why 0.0 brings depth back to
  // 50.
  const std::array<Row, 6> rows = {{
      {"float up", &depth, 0.1, 60.0},
      {"float clamps high", &depth, 0.9, 100.0},
      {"float clamps low", &depth, -1.0, 0.0},
      {"float removed", &depth, 0.0, 50.0},
      {"int up two steps", &mid, 2.0, 6.0},
      {"int clamps high", &mid, 40.0, 16.0},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.param->set_modulation(row.amount);
    // Compared as floats, since the sum and scaling in double may leave a tiny rounding error.
    EXPECT_FLOAT_EQ(static_cast<float>(row.param->plain()), static_cast<float>(row.plain));
    EXPECT_EQ(row.param->host_value(), row.param->to_host(row.param->base()))
        << "the host keeps seeing the unmodulated value";
  }
  // The last depth row left the modulation at zero, so ignoring the NaN means the plain value
  // stays at 50.
  depth.set_modulation(kNaN);
  EXPECT_EQ(depth.plain(), 50.0) << "a NaN modulation is ignored";
}

TEST(Param, RestoredOutOfRangeValuesStayUntilTheHostSetsOne) {
  FloatParam depth("depth", "Depth", 0.0f, 100.0f, 50.0f, " %");
  // set_base does not clamp, and without modulation plain() passes the 500 through; only the
  // conversion to the host domain limits it.
  depth.set_base(500.0);
  EXPECT_EQ(depth.plain(), 500.0);
  EXPECT_EQ(depth.host_value(), 1.0) << "hosts only ever see values inside the domain";
  depth.set_base(kNaN);
  EXPECT_TRUE(std::isnan(depth.plain()));
  EXPECT_EQ(depth.host_value(), 0.0);
  // A host write replaces the stored NaN, so the parameter recovers without a reset.
  depth.set_host_value(0.5);
  EXPECT_EQ(depth.plain(), 50.0);

  IntParam mid("mid", "Mid", 2, 16, 4);
  // The largest int32 is exact in a double, so it must come through value() unchanged, far above
  // the range's maximum of 16.
  mid.set_base(2147483647.0);
  EXPECT_EQ(mid.value(), 2147483647);
  mid.set_base(kNaN);
  EXPECT_EQ(mid.value(), 0);
}

TEST(Param, HostValuesNearTheMiddleOfASymmetricRangeGiveExactZero) {
  FloatParam gain("gain", "Gain", -24.0f, 24.0f, 0.0f, " dB");
  // This is the largest double below 0.5. Computed in double, -24 + 48 * host would miss zero by
  // about 4e-15, and the text would not be a clean "0 dB".
  gain.set_host_value(0.49999999999999994);
  EXPECT_EQ(gain.plain(), 0.0);
  gain.set_host_value(0.5 + 1e-7);
  EXPECT_NE(gain.plain(), 0.0) << "values a float can tell from zero stay";
}

TEST(ParamSet, FindsByNumericAndTextIdAndKeepsOrder) {
  FloatParam a("alpha", "Alpha", 0.0f, 1.0f, 0.0f, "");
  IntParam b("beta", "Beta", 0, 3, 0);
  BoolParam c("gamma", "Gamma", true);
  // The entries are neither in id order nor in hash order by design of the list, so the checks on
  // entries() show that building the hash index leaves the given order alone.
  const ParamSet set({{"gamma", &c, ""}, {"alpha", &a, ""}, {"beta", &b, "group"}});
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set.entries()[0].param, &c);
  EXPECT_EQ(set.entries()[2].group, "group");
  EXPECT_EQ(set.find(param_hash("beta")), &b);
  EXPECT_EQ(set.find(std::string_view("alpha")), &a);
  EXPECT_EQ(set.find(param_hash("delta")), nullptr);
  EXPECT_EQ(set.find(std::string_view("delta")), nullptr);
}

}  // namespace
}  // namespace fw
