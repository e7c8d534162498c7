// Tessork's 21 parameters as the host sees them: information, text forms, and how values sent by
// the host (flush or process, out of range, modulated, in a foreign event space) take effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "framework/clap/tests/host/conformance.h"
#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

constexpr std::uint32_t kAuto = CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_MODULATABLE;
constexpr std::uint32_t kStepped = kAuto | CLAP_PARAM_IS_STEPPED;
constexpr std::uint32_t kBypass = kStepped | CLAP_PARAM_IS_BYPASS;

struct ParamRow {
  const char* text_id;
  clap_id id;  // h = h * 31 + byte over the text id, 32-bit wrap-around, bit 31 cleared
  const char* name;
  std::uint32_t flags;
  double max;         // host domain: 0..1 for floats, 0..step count for stepped kinds
  double normalised;  // default / max
  const char* min_text;
  const char* default_text;
  const char* max_text;
};

// The host's order.
constexpr std::array<ParamRow, 21> kParams = {{
    {"source", 1250977819, "Pitch source", kStepped, 2, 0, "Audio", "Audio", "Note"},
    {"note", 3387378, "Note", kStepped, 60, 0.28333333, "C0", "F1", "C5"},
    {"scale", 109250890, "Key lock", kStepped, 3, 0, "Off", "Off", "Root only"},
    {"bends", 93622874, "Follow bends", kStepped, 1, 0, "Off", "Off", "On"},
    {"depth", 95472323, "Depth", kAuto, 1, 0.5, "0 %", "50 %", "100 %"},
    {"time", 3560141, "Time", kAuto, 1, 0.09090909, "10 %", "100 %", "1000 %"},
    {"upward", 1309203351, "Upward", kAuto, 1, 1, "0 %", "100 %", "100 %"},
    {"downward", 1428133406, "Downward", kAuto, 1, 1, "0 %", "100 %", "100 %"},
    {"drive", 95852938, "Drive", kAuto, 1, 0.5, "-24 dB", "0 dB", "24 dB"},
    {"gain-1", 894135651, "Band 1 gain", kAuto, 1, 0.5, "-24 dB", "0 dB", "24 dB"},
    {"gain-2", 894135652, "Band 2 gain", kAuto, 1, 0.5, "-24 dB", "0 dB", "24 dB"},
    {"gain-3", 894135653, "Band 3 gain", kAuto, 1, 0.5, "-24 dB", "0 dB", "24 dB"},
    {"gain-4", 894135654, "Band 4 gain", kAuto, 1, 0.5, "-24 dB", "0 dB", "24 dB"},
    {"smooth", 1248949678, "Smooth", kAuto, 1, 0.1, "0 ms", "10 ms", "100 ms"},
    {"gate", 3165387, "Gate", kAuto, 1, 0.45, "-60 dB", "-42 dB", "-20 dB"},
    {"output", 1141971201, "Output", kAuto, 1, 0.5, "-24 dB", "0 dB", "24 dB"},
    {"low", 107348, "Low edge", kStepped, 7, 0, "1", "1", "8"},
    {"mid", 108104, "Mid edge", kStepped, 14, 0.14285715, "2", "4", "16"},
    {"high", 3202466, "High edge", kStepped, 45, 0.2888889, "3", "16", "48"},
    {"snap", 3534794, "Snap to semitone", kStepped, 1, 0, "Off", "Off", "On"},
    {"bypass", 773352680, "Bypass", kBypass, 1, 0, "Off", "Off", "On"},
}};

TEST(Params, TwentyOneInHostOrderWithTheirIdsRangesDefaultsFlagsAndTexts) {
  Session s;
  EXPECT_EQ(clap_test::check_params(s.plugin), std::vector<std::string>{});
  const auto infos = s.plugin.param_infos();
  ASSERT_EQ(infos.size(), kParams.size());
  for (std::size_t i = 0; i < kParams.size(); ++i) {
    const ParamRow& row = kParams[i];
    const clap_param_info_t& info = infos[i];
    SCOPED_TRACE(row.text_id);
    EXPECT_EQ(info.id, row.id);
    EXPECT_EQ(info.id, id_of(row.text_id));
    EXPECT_STREQ(info.name, row.name);
    EXPECT_STREQ(info.module, "") << "the root group";
    EXPECT_EQ(info.flags, row.flags);
    EXPECT_EQ(info.min_value, 0.0);
    EXPECT_EQ(info.max_value, row.max);
    EXPECT_NEAR(info.default_value / info.max_value, row.normalised, 1e-7);
    EXPECT_EQ(s.plugin.value(info.id), info.default_value);
    EXPECT_EQ(text_of(s, info.id, 0.0), row.min_text);
    EXPECT_EQ(text_of(s, info.id, info.default_value), row.default_text);
    EXPECT_EQ(text_of(s, info.id, info.max_value), row.max_text);
  }
  EXPECT_EQ(kParams[10].id, kParams[9].id + 1) << "gain ids differ only in their last byte";
  EXPECT_EQ(kParams[11].id, kParams[9].id + 2);
  EXPECT_EQ(kParams[12].id, kParams[9].id + 3);
}

// value → text → value round-trips: every step of a stepped parameter exactly, floats within
// the float resolution on the first trip and exactly on the second (what validators compare).
TEST(Params, TextRoundTripsAcrossEveryRange) {
  Session s;
  EXPECT_EQ(clap_test::check_conversions(s.plugin, 101), std::vector<std::string>{});
  const auto* params = s.plugin.ext().params;
  const clap_plugin_t* p = s.plugin.plugin();
  for (const auto& info : s.plugin.param_infos()) {
    SCOPED_TRACE(info.name);
    const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
    const int points = stepped ? static_cast<int>(info.max_value) + 1 : 101;
    for (int i = 0; i < points; ++i) {
      const double value = stepped ? i : i / 100.0;
      const std::string text = text_of(s, info.id, value);
      double back = -1.0;
      ASSERT_TRUE(params->text_to_value(p, info.id, text.c_str(), &back)) << text;
      if (stepped) {
        EXPECT_EQ(back, value) << text;
      } else {
        EXPECT_NEAR(back, value, 1e-6) << text;
      }
    }
  }
}

TEST(Params, NoteReadsAndTakesNoteNamesInsideItsRange) {
  Session s;
  const auto* params = s.plugin.ext().params;
  const clap_plugin_t* p = s.plugin.plugin();
  const clap_id note = id_of("note");
  EXPECT_EQ(text_of(s, note, *s.plugin.value(note)), "F1");
  double value = -1.0;
  ASSERT_TRUE(params->text_to_value(p, note, "C5", &value));
  EXPECT_EQ(value, 60.0) << "note 72, 60 steps above the lowest";
  s.set({{"note", value}});
  const auto saved = s.plugin.save();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find(R"("note":{"i32":72})"), std::string::npos);
  for (const char* rejected : {"C#5", "B-1", "F#"}) {  // notes 73 and 11, and no octave
    SCOPED_TRACE(rejected);
    EXPECT_FALSE(params->text_to_value(p, note, rejected, &value));
  }
  EXPECT_EQ(s.plugin.value(note), 60.0);
}

// Random values, partly out of range, sent once through params.flush to an inactive instance
// and once as events of the first block to a processing one: both read back the same, clamped
// values and sound the same; the same events in another event space change nothing.
TEST(Params, FlushAndProcessApplyTheSameClampedValues) {
  std::mt19937 rng(11);
  SCOPED_TRACE("seed 11");
  std::uniform_real_distribution<double> unit(-0.5, 1.5);
  std::vector<double> values;
  for (const auto& row : kParams) values.push_back(unit(rng) * row.max);
  // Real cookies on one path, none on the other; both must find the parameter.
  const auto add_all = [&values](InputEvents& e, const std::vector<clap_param_info_t>* infos) {
    for (std::size_t i = 0; i < kParams.size(); ++i) {
      e.param_value(0, kParams[i].id, values[i], infos != nullptr ? (*infos)[i].cookie : nullptr);
      e.param_value(0, kParams[i].id, 0.3 * kParams[i].max, nullptr, 0xb33f);
    }
  };
  Session a;
  const auto infos = a.plugin.param_infos();
  InputEvents flushed;
  add_all(flushed, &infos);
  a.plugin.flush(flushed);
  ASSERT_TRUE(a.start(48000, 512));
  Session b;
  ASSERT_TRUE(b.start(48000, 512));

  const Signal input = noise(2, 8192, 0.3f, 5);
  Script in_first_block;
  in_first_block.at(0, [&add_all](InputEvents& e, std::uint32_t) { add_all(e, nullptr); });
  const Rendered by_flush = render(a.plugin, input);
  const Rendered by_process = render(b.plugin, input, in_first_block);
  EXPECT_EQ(by_flush.errors, std::vector<std::string>{});
  EXPECT_EQ(by_process.errors, std::vector<std::string>{});
  EXPECT_TRUE(identical(by_flush.out, by_process.out));
  for (std::size_t i = 0; i < kParams.size(); ++i) {
    const ParamRow& row = kParams[i];
    SCOPED_TRACE(row.text_id);
    const auto value = a.plugin.value(row.id);
    ASSERT_TRUE(value);
    EXPECT_EQ(value, b.plugin.value(row.id));
    const double clamped = std::clamp(values[i], 0.0, row.max);
    if ((row.flags & CLAP_PARAM_IS_STEPPED) != 0) {
      EXPECT_EQ(*value, std::round(clamped)) << "sent " << values[i];
    } else {
      EXPECT_NEAR(*value, clamped, 1e-6) << "sent " << values[i];
    }
    EXPECT_NE(*value, 0.3 * row.max) << "the foreign event space was ignored";
  }
}

// While active, flush runs on the audio thread between blocks and counts exactly like the same
// events at the start of the next block.
TEST(Params, FlushWhileActiveEqualsEventsOfTheNextBlock) {
  const Signal first = noise(2, 4096, 0.3f, 6);
  const Signal second = noise(2, 4096, 0.3f, 7);
  Session a;
  Session b;
  ASSERT_TRUE(a.start(48000, 512));
  ASSERT_TRUE(b.start(48000, 512));
  EXPECT_TRUE(identical(render(a.plugin, first).out, render(b.plugin, first).out));
  a.set({{"depth", 1.0}, {"gain-2", 0.9}, {"high", 5.0}});
  Script events;
  events.param(0, "depth", 1.0);
  events.param(0, "gain-2", 0.9);
  events.param(0, "high", 5.0);
  const Rendered flushed = render(a.plugin, second);
  const Rendered evented = render(b.plugin, second, events);
  EXPECT_EQ(flushed.errors, std::vector<std::string>{});
  EXPECT_TRUE(identical(flushed.out, evented.out));
  EXPECT_EQ(a.plugin.value(id_of("high")), 5.0);
  EXPECT_EQ(a.host.errors(), std::vector<std::string>{});
}

// Monophonic modulation moves what the engine hears, within the range, and never the value the
// host reads back: modulating Drive and Band 3 gain sounds exactly like setting the sums.
TEST(Params, ModulationMovesTheSoundButNotTheValue) {
  struct Row {
    const char* name;
    double drive_mod;
    double gain_mod;
    double drive_value;  // what the modulated sum must sound like
    double gain_value;
  };
  const std::array<Row, 3> rows = {{{"inside the range", 0.25, -0.125, 0.75, 0.375},
                                    {"beyond the top", 1e9, 0.75, 1.0, 1.0},
                                    {"below the bottom", -0.75, -1e9, 0.0, 0.0}}};
  const Signal input = noise(2, 8192, 0.3f, 8);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Session modulated;
    ASSERT_TRUE(modulated.start(48000, 512));
    Script mods;
    mods.param_mod(0, "drive", row.drive_mod);
    mods.param_mod(0, "gain-3", row.gain_mod);
    const Rendered by_mod = render(modulated.plugin, input, mods);
    EXPECT_EQ(by_mod.errors, std::vector<std::string>{});
    EXPECT_EQ(modulated.plugin.value(id_of("drive")), 0.5);
    EXPECT_EQ(modulated.plugin.value(id_of("gain-3")), 0.5);

    Session set;
    set.set({{"drive", row.drive_value}, {"gain-3", row.gain_value}});
    ASSERT_TRUE(set.start(48000, 512));
    EXPECT_TRUE(identical(by_mod.out, render(set.plugin, input).out));
  }
}

}  // namespace
}  // namespace tessork_test
