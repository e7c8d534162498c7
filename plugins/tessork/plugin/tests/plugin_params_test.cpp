/*
 * Checks PluginParams from both sides: what the host lists, formats and restores, and what the
 * engine receives through to_settings. Most tests put a raw value into a parameter, convert it,
 * and look at the resulting Settings or its validation. The rest cover text forms: note names, the
 * editor size as JSON, and the saved state of the key lock. Parameters take out-of-range values
 * unchanged, which lets the tests imitate a damaged or foreign state.
 */
#include "tessork/plugin/plugin_params.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "framework/params/param_id.h"
#include "framework/params/param_text.h"
#include "framework/state/state_codec.h"

namespace tessork {
namespace {

// Compares field by field so that a failure names the field; a field added to Settings has to be
// added here as well, or it goes unchecked.
void expect_same(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.gains, b.gains);
  EXPECT_EQ(a.low, b.low);
  EXPECT_EQ(a.mid, b.mid);
  EXPECT_EQ(a.high, b.high);
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.upward, b.upward);
  EXPECT_EQ(a.downward, b.downward);
  EXPECT_EQ(a.drive, b.drive);
  EXPECT_EQ(a.smooth, b.smooth);
  EXPECT_EQ(a.gate, b.gate);
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(a.source, b.source);
  EXPECT_EQ(a.pitch, b.pitch);
  EXPECT_EQ(a.snap, b.snap);
  EXPECT_EQ(a.bypass, b.bypass);
}

TEST(PluginParams, DefaultsGiveTheDefaultSettings) {
  const PluginParams params;
  // The defaults are written twice, in the parameters' constructors and in Settings; this keeps
  // the two in step.
  expect_same(params.to_settings(), Settings{});
  EXPECT_TRUE(params.to_settings().validate());
}

TEST(PluginParams, ListsTwentyOneParametersInHostOrder) {
  PluginParams params;
  const auto list = params.list();
  // This order is what the host sees, so inserting or moving a parameter fails here at the first
  // shifted position.
  const std::array<const char*, 21> ids = {
      "source",   "note",   "scale",  "bends",  "depth",  "time",   "upward",
      "downward", "drive",  "gain-1", "gain-2", "gain-3", "gain-4", "smooth",
      "gate",     "output", "low",    "mid",    "high",   "snap",   "bypass"};
  ASSERT_EQ(list.size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    EXPECT_EQ(list[i].id, ids[i]);
    EXPECT_EQ(list[i].param->info().id, ids[i]);
    EXPECT_EQ(list[i].group, "");
  }
  // The gains' hashes follow their band numbers without gaps, so band n has the hash of gain-1
  // plus n - 1.
  EXPECT_EQ(fw::param_hash("gain-2"), fw::param_hash("gain-1") + 1);
  EXPECT_EQ(fw::param_hash("gain-3"), fw::param_hash("gain-1") + 2);
  EXPECT_EQ(fw::param_hash("gain-4"), fw::param_hash("gain-1") + 3);
}

// Values a restored state may hold reach Settings as they are, except where the engine could not
// take them at all: source, key lock and note are mapped.
TEST(PluginParams, ToSettingsPassesValuesAndMapsOnlyTheEnumerationsAndNote) {
  struct Row {
    const char* name;
    void (*set)(PluginParams&);
    void (*check)(const Settings&);
  };
  // Three rows need their numbers: an unknown source index 7 becomes Audio, a low edge of -1 wraps
  // to 4294967295 and fails validation, and a modulation of 0.25 covers a quarter of the gain's 48
  // dB range, adding 12 dB to the default of 0.
  const std::array<Row, 11> rows = {{
      {"source MIDI", [](PluginParams& p) { p.source.set_base(1); },
       [](const Settings& s) { EXPECT_EQ(s.source, Source::MIDI); }},
      {"source Note", [](PluginParams& p) { p.source.set_base(2); },
       [](const Settings& s) { EXPECT_EQ(s.source, Source::Note); }},
      {"unknown source index", [](PluginParams& p) { p.source.set_base(7); },
       [](const Settings& s) { EXPECT_EQ(s.source, Source::Audio); }},
      {"key lock root only", [](PluginParams& p) { p.pitch.scale.set_base(3); },
       [](const Settings& s) { EXPECT_EQ(s.pitch.scale, dsp::Scale::RootOnly); }},
      {"unknown key lock index", [](PluginParams& p) { p.pitch.scale.set_base(4); },
       [](const Settings& s) { EXPECT_EQ(s.pitch.scale, dsp::Scale::Off); }},
      {"note below range", [](PluginParams& p) { p.pitch.note.set_base(11); },
       [](const Settings& s) { EXPECT_EQ(s.pitch.note, 12); }},
      {"note far above range", [](PluginParams& p) { p.pitch.note.set_base(900); },
       [](const Settings& s) { EXPECT_EQ(s.pitch.note, 72); }},
      {"edges out of order are not repaired here",
       [](PluginParams& p) {
         p.low.set_base(8);
         p.mid.set_base(2);
         p.high.set_base(3);
       },
       [](const Settings& s) {
         EXPECT_EQ(s.low, 8u);
         EXPECT_EQ(s.mid, 2u);
         EXPECT_EQ(s.high, 3u);
         // Each edge is within its own range, and validation accepts them although 8, 2, 3 do not
         // ascend.
         EXPECT_TRUE(s.validate());
       }},
      {"out-of-range float reaches validation", [](PluginParams& p) { p.depth.set_base(500); },
       [](const Settings& s) {
         EXPECT_EQ(s.depth, 500.0f);
         EXPECT_STREQ(s.validate().message(), "setting out of range");
       }},
      {"negative edge fails validation", [](PluginParams& p) { p.low.set_base(-1); },
       [](const Settings& s) { EXPECT_STREQ(s.validate().message(), "setting out of range"); }},
      {"host modulation is included", [](PluginParams& p) { p.gains[2].set_modulation(0.25); },
       [](const Settings& s) { EXPECT_EQ(s.gains[2], 12.0f); }},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh object per row keeps one row's value from reaching the next.
    PluginParams params;
    row.set(params);
    row.check(params.to_settings());
  }
}

TEST(PitchParams, NoteReadsAndWritesNoteNames) {
  PluginParams params;
  const fw::Param& note = params.pitch.note;
  // The default host value is 17, five semitones above C1 at 12, which reads as F1.
  EXPECT_EQ(fw::format_value(note, note.host_value()), "F1");
  EXPECT_EQ(fw::format_value(note, 0.0), "C0");
  EXPECT_EQ(fw::format_value(note, 60.0), "C5");
  struct Row {
    const char* text;
    std::optional<double> host;  // Note's host value is note - 12
  };
  // Case and surrounding spaces do not matter: F#2 is 2 * 12 + 6 = 30. C#5 would be 61 and B-1
  // would be -1, both outside 0 to 60, so they are refused and not clamped. A bare number is no
  // note name.
  const std::array<Row, 6> rows = {{{"C5", 60.0},
                                    {"c0", 0.0},
                                    {" F#2 ", 30.0},
                                    {"C#5", std::nullopt},
                                    {"B-1", std::nullopt},
                                    {"72", std::nullopt}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(fw::parse_value(note, row.text), row.host);
  }
}

TEST(PluginParams, EditorFieldSavesAndRestoresTheWindowSize) {
  PluginParams params;
  EXPECT_EQ(params.save_fields(), (fw::Fields{{"editor", R"({"size":[1040,650]})"}}));
  struct Row {
    const char* name;
    const char* text;
    EditorState::Size expected;
  };
  // Whole numbers are limited side by side, so 100 by 5000 becomes 960 by 5000. Text of the wrong
  // shape, or with a negative or fractional side, is dropped as a whole and leaves both sides at
  // the default.
  const std::array<Row, 11> rows = {{
      {"restored as saved", R"({"size":[2000,1200]})", {2000, 1200}},
      {"other members ignored", R"({"zoom":2,"size":[1200,700]})", {1200, 700}},
      {"below the minimum is raised", R"({"size":[100,5000]})", {960, 5000}},
      {"beyond any screen is limited", R"({"size":[99999999999,700]})", {16384, 700}},
      {"not JSON", "size 2000x1200", {1040, 650}},
      {"no size", R"({"width":2000})", {1040, 650}},
      {"one side", R"({"size":[2000]})", {1040, 650}},
      {"three sides", R"({"size":[2000,1200,5]})", {1040, 650}},
      {"negative side", R"({"size":[-2000,1200]})", {1040, 650}},
      {"fractional side", R"({"size":[2000.5,1200]})", {1040, 650}},
      {"text sides", R"({"size":["2000","1200"]})", {1040, 650}},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginParams p;
    p.load_fields({{"editor", row.text}, {"unknown", "x"}});
    EXPECT_EQ(p.editor->size(), row.expected);
  }
}

TEST(PluginParams, KeyLockOffIsSavedAsFreeAndRestoredFromIt) {
  PluginParams a;
  // The set refers to a's own parameters, so each encode_state below sees the value set just
  // before it.
  const fw::ParamSet set_a(a.list());
  a.pitch.scale.set_base(2);
  const std::string major = fw::encode_state("0.2.0", set_a, {});
  a.pitch.scale.set_base(0);
  const std::string off = fw::encode_state("0.2.0", set_a, {});
  EXPECT_NE(off.find(R"("scale":{"string":"free"})"), std::string::npos);
  PluginParams b;
  const fw::ParamSet set_b(b.list());
  // Restoring index 2 first makes the second restore meaningful: the final 0 can only come from
  // reading "free", not from a value that was there already.
  fw::decode_state(major, set_b)->apply_values();
  EXPECT_EQ(b.pitch.scale.index(), 2);
  fw::decode_state(off, set_b)->apply_values();
  EXPECT_EQ(b.pitch.scale.index(), 0);
}

}  // namespace
}  // namespace tessork
