// Tessork.vst3's 21 parameters as a VST3 host sees them, against Tessork.clap's in the same test:
// the same ids in the same order, titles, units, step counts, flags and defaults, the same texts
// both ways, plain values, and what the controller does with values it must refuse.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/vst3_session.h"

namespace tessork_test {
namespace {

// Flags are compared whole, so a parameter that gains or loses one fails. Only source and scale
// are lists; bends and snap, with one step each, are plain automatable parameters.
constexpr vst3::int32 kAuto = vst3::ParameterInfo::kCanAutomate;
constexpr vst3::int32 kList = kAuto | vst3::ParameterInfo::kIsList;
constexpr vst3::int32 kBypass = kAuto | vst3::ParameterInfo::kIsBypass;

// The expected values stand here as literals besides being compared with the CLAP plug-in, so an
// id or title that changes in both plug-ins alike still fails.
struct ParamRow {
  const char* text_id;
  vst3::ParamID id;  // the CLAP plug-in's, below 2^31 as VST3 requires
  const char* title;
  const char* units;
  // Steps count the intervals, not the values: note has 60 steps for its 61 keys from 12 to 72.
  // Zero marks a continuous parameter.
  vst3::int32 steps;
  vst3::int32 flags;
  double plain_min;  // normalizedParamToPlain at 0 and 1
  double plain_max;
};

// The host's order.
constexpr std::array<ParamRow, 21> kParams = {{
    {"source", 1250977819, "Pitch source", "", 2, kList, 0, 2},
    {"note", 3387378, "Note", "", 60, kAuto, 12, 72},
    {"scale", 109250890, "Key lock", "", 3, kList, 0, 3},
    {"bends", 93622874, "Follow bends", "", 1, kAuto, 0, 1},
    {"depth", 95472323, "Depth", "%", 0, kAuto, 0, 100},
    {"time", 3560141, "Time", "%", 0, kAuto, 10, 1000},
    {"upward", 1309203351, "Upward", "%", 0, kAuto, 0, 100},
    {"downward", 1428133406, "Downward", "%", 0, kAuto, 0, 100},
    {"drive", 95852938, "Drive", "dB", 0, kAuto, -24, 24},
    {"gain-1", 894135651, "Band 1 gain", "dB", 0, kAuto, -24, 24},
    {"gain-2", 894135652, "Band 2 gain", "dB", 0, kAuto, -24, 24},
    {"gain-3", 894135653, "Band 3 gain", "dB", 0, kAuto, -24, 24},
    {"gain-4", 894135654, "Band 4 gain", "dB", 0, kAuto, -24, 24},
    {"smooth", 1248949678, "Smooth", "ms", 0, kAuto, 0, 100},
    {"gate", 3165387, "Gate", "dB", 0, kAuto, -60, -20},
    {"output", 1141971201, "Output", "dB", 0, kAuto, -24, 24},
    {"low", 107348, "Low edge", "", 7, kAuto, 1, 8},
    {"mid", 108104, "Mid edge", "", 14, kAuto, 2, 16},
    {"high", 3202466, "High edge", "", 45, kAuto, 3, 48},
    {"snap", 3534794, "Snap to semitone", "", 1, kAuto, 0, 1},
    {"bypass", 773352680, "Bypass", "", 1, kBypass, 0, 1},
}};

// Walks the table, the VST3 infos and the CLAP infos by one index, so a parameter out of order
// fails as surely as a wrong one. Ids, titles and step counts are held to both the table and the
// CLAP plug-in, units and flags to the table, defaults to the CLAP plug-in.
TEST(Vst3Params, TheClapPluginsTwentyOneInItsOrderWithTheirIdsFlagsStepsAndDefaults) {
  Session clap;
  Vst3Session s;
  const auto clap_infos = clap.plugin.param_infos();
  const auto infos = s.plugin.param_infos();
  // The counts are asserted, not just expected, because the loop below indexes all three lists up
  // to the table's size.
  ASSERT_EQ(s.plugin.controller()->getParameterCount(), 21);
  ASSERT_EQ(infos.size(), kParams.size());
  ASSERT_EQ(clap_infos.size(), kParams.size());
  for (std::size_t i = 0; i < kParams.size(); ++i) {
    const ParamRow& row = kParams[i];
    const vst3::ParameterInfo& info = infos[i];
    SCOPED_TRACE(row.text_id);
    EXPECT_EQ(info.id, row.id);
    EXPECT_EQ(info.id, clap_infos[i].id);
    EXPECT_LT(info.id, 0x80000000u) << "ids from 2^31 on are the host's";
    EXPECT_EQ(utf8(info.title), row.title);
    EXPECT_EQ(utf8(info.title), clap_infos[i].name);
    EXPECT_EQ(utf8(info.shortTitle), row.title);
    EXPECT_EQ(utf8(info.units), row.units);
    EXPECT_EQ(info.stepCount, row.steps);
    // A stepped CLAP parameter counts from 0, so its maximum is its step count: note runs 0 to 60
    // there, while its plain VST3 value runs 12 to 72.
    EXPECT_EQ(info.stepCount, (clap_infos[i].flags & CLAP_PARAM_IS_STEPPED) != 0
                                  ? static_cast<vst3::int32>(clap_infos[i].max_value)
                                  : 0);
    EXPECT_EQ(info.flags, row.flags);
    EXPECT_EQ(info.unitId, vst3::kRootUnitId);
    // Dividing by the maximum alone normalizes a CLAP value because the ranges start at 0; a range
    // with another minimum would need that subtracted first.
    EXPECT_EQ(info.defaultNormalizedValue, clap_infos[i].default_value / clap_infos[i].max_value);
    EXPECT_EQ(s.plugin.value(info.id), info.defaultNormalizedValue) << "created at its default";
    EXPECT_EQ(s.plugin.controller()->normalizedParamToPlain(info.id, 0.0), row.plain_min);
    EXPECT_EQ(s.plugin.controller()->normalizedParamToPlain(info.id, 1.0), row.plain_max);
  }
  vst3::ParameterInfo none{};
  // Index 21 is the first past the end, and -1 is possible because the index is signed.
  EXPECT_NE(s.plugin.controller()->getParameterInfo(21, none), vst3::kResultOk);
  EXPECT_NE(s.plugin.controller()->getParameterInfo(-1, none), vst3::kResultOk);
}

// Every step of a stepped parameter and 101 points of a float: the text is the CLAP plug-in's for
// the same value, and the text read back gives the value again, exactly where the CLAP plug-in
// reads it exactly and as the CLAP plug-in reads it otherwise.
TEST(Vst3Params, TextsBothWaysAreTheClapPluginsAndRoundTrip) {
  Session clap;
  Vst3Session s;
  const auto* params = clap.plugin.ext().params;
  vst3::IEditController* c = s.plugin.controller();
  for (const auto& info : s.plugin.param_infos()) {
    SCOPED_TRACE(utf8(info.title));
    // A stepped parameter has one value more than it has steps, so note is tried at 61 points. A
    // float is tried at 0.00, 0.01 and so on up to 1.00, both ends included.
    const int points = info.stepCount > 0 ? info.stepCount + 1 : 101;
    for (int i = 0; i < points; ++i) {
      const double normalized =
          info.stepCount > 0 ? static_cast<double>(i) / info.stepCount : i / 100.0;
      const std::string text = text_of(s.plugin, info.id, normalized);
      EXPECT_EQ(text, text_of(clap, info.id, clap_value_of(info, normalized)));
      // The call takes a pointer to non-const characters, so the text needs a buffer of its own.
      std::u16string wide = utf16(text);
      // Lies outside 0..1, so a call that reports success without writing a value fails the
      // comparisons below.
      double back = -1.0;
      ASSERT_EQ(c->getParamValueByString(info.id, wide.data(), back), vst3::kResultOk) << text;
      double clap_back = -1.0;
      ASSERT_TRUE(params->text_to_value(clap.plugin.plugin(), info.id, text.c_str(), &clap_back));
      // Exact even for floats: a text may have rounded the value, but both plug-ins must read the
      // same number from it.
      EXPECT_EQ(back, normalized_of(info, clap_back)) << text;
      if (info.stepCount > 0) {
        EXPECT_EQ(back, normalized) << text;
      } else {
        EXPECT_NEAR(back, normalized, 1e-6) << text;
      }
      // Starts from the value read back, not the one first asked for, and allows no tolerance:
      // going to plain and back must return the very same double.
      EXPECT_EQ(c->plainParamToNormalized(info.id, c->normalizedParamToPlain(info.id, back)), back);
    }
  }
}

TEST(Vst3Params, RefusesUnknownIdsValuesThatAreNoNumberAndTextsItCannotRead) {
  Vst3Session s;
  vst3::IEditController* c = s.plugin.controller();
  const vst3::ParamID depth = id_of("depth");
  // Below 2^31 and absent from the table, so it is refused for being unlisted and not for being
  // out of the id range.
  const vst3::ParamID unknown = 0x7FFFFFFE;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  vst3::String128 text{};
  // Here any result but kResultOk will do; the unreadable texts below must give kResultFalse
  // exactly.
  EXPECT_NE(c->getParamStringByValue(unknown, 0.5, text), vst3::kResultOk);
  EXPECT_NE(c->getParamStringByValue(depth, kNaN, text), vst3::kResultOk);
  EXPECT_NE(c->getParamStringByValue(depth, kInf, text), vst3::kResultOk);
  EXPECT_NE(c->getParamStringByValue(depth, 0.5, nullptr), vst3::kResultOk);

  struct Row {
    const char* name;
    const char* param;
    const char* text;
  };
  const std::array<Row, 6> unreadable = {{
      {"no number", "depth", "deep"},
      {"empty", "depth", ""},
      {"no such source", "source", "Guitar"},
      {"a note off the keys", "note", "C#5"},
      {"no octave", "note", "F#"},
      {"no such edge", "high", "eleventy"},
  }};
  for (const Row& row : unreadable) {
    SCOPED_TRACE(row.name);
    std::u16string wide = utf16(row.text);
    // A marker set afresh for each row, to show that a refused text does not write to the output.
    double value = 0.25;
    EXPECT_EQ(c->getParamValueByString(id_of(row.param), wide.data(), value), vst3::kResultFalse);
    EXPECT_EQ(value, 0.25) << "left alone";
  }
  // A percentage and no junk, so that the unknown id is what the first call is tried on; the
  // second passes no text at all.
  std::u16string fifty = utf16("50 %");
  double value = 0.25;
  EXPECT_NE(c->getParamValueByString(unknown, fifty.data(), value), vst3::kResultOk);
  EXPECT_NE(c->getParamValueByString(depth, nullptr, value), vst3::kResultOk);

  // Values beyond the range are taken at its ends; values that are no number are refused.
  EXPECT_EQ(c->setParamNormalized(depth, 1.5), vst3::kResultOk);
  EXPECT_EQ(s.plugin.value(depth), 1.0);
  EXPECT_EQ(c->setParamNormalized(depth, -3.0), vst3::kResultOk);
  EXPECT_EQ(s.plugin.value(depth), 0.0);
  // Infinity is refused like NaN and not clamped to 1.0 as 1.5 was. The value must still be the
  // 0.0 that -3.0 left behind.
  EXPECT_NE(c->setParamNormalized(depth, kNaN), vst3::kResultOk);
  EXPECT_NE(c->setParamNormalized(depth, kInf), vst3::kResultOk);
  EXPECT_EQ(s.plugin.value(depth), 0.0);
  EXPECT_NE(c->setParamNormalized(unknown, 0.5), vst3::kResultOk);
  // This call has no result code to refuse with, so an unknown id reads as 0.0.
  EXPECT_EQ(c->getParamNormalized(unknown), 0.0);
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
}

// Values from the controller, from a parameter queue and from the CLAP plug-in's events are one
// and the same: each sets what the next block plays.
TEST(Vst3Params, ControllerValuesQueuesAndClapEventsPlayAlike) {
  const Signal input = noise(2, 8192, 0.3f, 111);
  Session clap;
  // Values are on the CLAP scale: note 31 of 0..60 is key 43, and high 40 of 0..45 is edge 43.
  clap.set({{"source", 2.0}, {"note", 31.0}, {"depth", 0.9}, {"gain-4", 0.1}, {"high", 40.0}});
  ASSERT_TRUE(clap.start(48000, 512));
  const Rendered expected = render(clap.plugin, input, {}, {512});
  ASSERT_EQ(expected.errors, std::vector<std::string>{});

  // Given the same CLAP-scale list as the session above, not normalized values, and set before the
  // start just as there.
  Vst3Session by_controller;
  by_controller.set(
      {{"source", 2.0}, {"note", 31.0}, {"depth", 0.9}, {"gain-4", 0.1}, {"high", 40.0}});
  ASSERT_TRUE(by_controller.start(48000, 512));
  EXPECT_TRUE(identical(render(by_controller.plugin, input, {}, {512}).out, expected.out));

  // Starts at the defaults, so the queue in the first block is the only source of the five values.
  Vst3Session by_queue;
  ASSERT_TRUE(by_queue.start(48000, 512));
  Vst3Script first_block;
  // Queues carry normalized values, so stepped ones are divided by their step count: source 2 of 2
  // is 1.0, note 31 of 60 is 31/60.
  first_block.param(0, "source", 1.0);
  first_block.param(17, "note", 31.0 / 60.0);
  first_block.param(0, "depth", 0.9);
  // The last frame of a 512-frame block. The output must still match sessions that had the value
  // from the start, so a change counts for its whole block wherever its offset lies.
  first_block.param(511, "gain-4", 0.1);
  first_block.param(3, "high", 40.0 / 45.0);
  const Rendered queued = render(by_queue.plugin, input, first_block, {512});
  EXPECT_EQ(queued.errors, std::vector<std::string>{});
  EXPECT_TRUE(identical(queued.out, expected.out));
  // Values that came through the queue must also show in the controller, as the same doubles that
  // setting them there gives.
  for (const char* id : {"source", "note", "depth", "gain-4", "high"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(by_queue.plugin.value(id_of(id)), by_controller.plugin.value(id_of(id)));
  }
}

}  // namespace
}  // namespace tessork_test
