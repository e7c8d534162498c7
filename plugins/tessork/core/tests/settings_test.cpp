/*
 * Pins down which records Settings::validate accepts, which message it reports when several rules
 * are broken, and how low, mid and high turn into ordered edges and band labels. The longer tests
 * run over tables: a row starts from a default Settings, alters it and is named by SCOPED_TRACE,
 * so a failure tells its row. Validation and normalisation are tested apart, because edges() has
 * to give usable values even for a record that validate refuses.
 */
#include "tessork/core/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace tessork {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Settings, DefaultRecordValidatesWithDefaultLabels) {
  // A band starts one above the previous edge and the last one has no upper end, so edges 1, 4, 16
  // read 1, 2–4, 5–16 and 17+.
  const Settings s;
  EXPECT_TRUE(s.validate().is_ok());
  EXPECT_EQ(s.edges(), (Edges{1, 4, 16}));
  EXPECT_EQ(s.band_label(0), "1");
  EXPECT_EQ(s.band_label(1), "2\u20134");
  EXPECT_EQ(s.band_label(2), "5\u201316");
  EXPECT_EQ(s.band_label(3), "17+");
}

TEST(Settings, ValidationOrderAndMessages) {
  struct Row {
    const char* name;
    std::function<void(Settings&)> change;
    const char* message;  // nullptr: valid
  };
  // The array size has to follow the rows: too small a table does not compile, while a spare slot
  // would hold a null name and an empty std::function, which throws when called.
  const std::array<Row, 24> kRows = {{
      {"NaN gain with time 5",
       [](Settings& s) {
         // Breaks two rules at once, as a time of 5 is also below the minimum of 10; finiteness
         // has to be reported ahead of range.
         s.gains[2] = kNaN;
         s.time = 5;
       },
       "non-finite setting"},
      {"note 11 with NaN depth",
       [](Settings& s) {
         // Note 11 is one below the lowest allowed, and the NaN depth is wrong as well. The note's
         // message wins, so the order is note, then finiteness, then range.
         s.pitch.note = 11;
         s.depth = kNaN;
       },
       "Note out of range"},
      {"note 73", [](Settings& s) { s.pitch.note = 73; }, "Note out of range"},
      {"infinite output", [](Settings& s) { s.output = kInf; }, "non-finite setting"},
      {"-inf gate", [](Settings& s) { s.gate = -kInf; }, "non-finite setting"},
      {"NaN smooth", [](Settings& s) { s.smooth = kNaN; }, "non-finite setting"},
      {"time 10", [](Settings& s) { s.time = 10; }, nullptr},
      {"time 1000", [](Settings& s) { s.time = 1000; }, nullptr},
      {"time 9.99", [](Settings& s) { s.time = 9.99f; }, "setting out of range"},
      {"gate -20", [](Settings& s) { s.gate = -20; }, nullptr},
      {"gate -19.99", [](Settings& s) { s.gate = -19.99f; }, "setting out of range"},
      {"gate -60.01", [](Settings& s) { s.gate = -60.01f; }, "setting out of range"},
      {"drive -24", [](Settings& s) { s.drive = -24; }, nullptr},
      {"negative zeros",
       [](Settings& s) {
         // Negative zero compares equal to zero, so a lower bound of 0 must admit it; a check on
         // the sign bit would fail this row.
         s.depth = -0.0f;
         s.upward = -0.0f;
         s.downward = -0.0f;
         s.smooth = -0.0f;
         s.gains = {-0.0f, -0.0f, -0.0f, -0.0f};
       },
       nullptr},
      {"gain 24.01", [](Settings& s) { s.gains[3] = 24.01f; }, "setting out of range"},
      {"gain -24", [](Settings& s) { s.gains[0] = -24; }, nullptr},
      {"low 0", [](Settings& s) { s.low = 0; }, "setting out of range"},
      {"low 9", [](Settings& s) { s.low = 9; }, "setting out of range"},
      {"mid 1", [](Settings& s) { s.mid = 1; }, "setting out of range"},
      {"mid 17", [](Settings& s) { s.mid = 17; }, "setting out of range"},
      {"high 49", [](Settings& s) { s.high = 49; }, "setting out of range"},
      {"unordered edges",
       [](Settings& s) {
         // Each edge is within its own range and just the order is wrong. That is valid, since
         // edges() sorts it out later.
         s.low = 8;
         s.mid = 2;
         s.high = 3;
       },
       nullptr},
      {"depth 100.5", [](Settings& s) { s.depth = 100.5f; }, "setting out of range"},
      {"output -24.5", [](Settings& s) { s.output = -24.5f; }, "setting out of range"},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    Settings s;
    row.change(s);
    // Copied after the change, so the comparison below sees what validate did and not what the row
    // did.
    const Settings before = s;
    const dsp::Status status = s.validate();
    if (row.message == nullptr) {
      EXPECT_TRUE(status.is_ok()) << status.message();
    } else {
      // ASSERT leaves the test body, so a row that is wrongly accepted also keeps the later rows
      // from running.
      ASSERT_FALSE(status.is_ok());
      EXPECT_STREQ(status.message(), row.message);
    }
    // Bytes are compared because a NaN field is unequal to itself, which would fail the NaN rows
    // in a comparison by value.
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);  // validation reads only
  }
}

TEST(Settings, EdgesNormaliseAndLabel) {
  struct Row {
    std::uint32_t low, mid, high;
    Edges edges;
    std::array<const char*, 4> labels;
  };
  // An edge that is not above the one before it is raised to one more: 8, 2, 3 keeps 8, lifts 2 to
  // 9 and then 3 to 10, so no band is empty. A band of a single number is labelled without a dash.
  const std::array<Row, 5> kRows = {{
      {8, 2, 3, {8, 9, 10}, {"1\u20138", "9", "10", "11+"}},
      {2, 3, 4, {2, 3, 4}, {"1\u20132", "3", "4", "5+"}},
      {0, 4, 16, {1, 4, 16}, {"1", "2\u20134", "5\u201316", "17+"}},  // low 0 is read as 1
      {1, 2, 3, {1, 2, 3}, {"1", "2", "3", "4+"}},
      {8, 16, 48, {8, 16, 48}, {"1\u20138", "9\u201316", "17\u201348", "49+"}},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::to_string(row.low) + "/" + std::to_string(row.mid) + "/" +
                 std::to_string(row.high));
    Settings s;
    s.low = row.low;
    s.mid = row.mid;
    s.high = row.high;
    EXPECT_EQ(s.edges(), row.edges);
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(s.band_label(b), row.labels[static_cast<std::size_t>(b)]) << b;
  }
}

TEST(Settings, LowZeroFailsValidationButNormalisesToOne) {
  Settings s;
  s.low = 0;
  EXPECT_STREQ(s.validate().message(), "setting out of range");
  EXPECT_EQ(s.edges().l, 1u);
}

}  // namespace
}  // namespace tessork
