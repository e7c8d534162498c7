/*
 * Tests the params extension against the fixture's four parameters: their descriptions, text
 * conversion, and the ways a value can change. Values arrive as events, through flush or a process
 * block, and are read back with value(), so the tests can compare the two routes. Modulation takes
 * the same event route but must show only in the audio output. Expected numbers are in the host's
 * range, where gain runs from 0 to 1, with 0 shown as -24 and the default at 0.5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "framework/clap/tests/fixture_session.h"
#include "framework/clap/tests/host/conformance.h"

namespace fw {
namespace {

using clap_test::AudioBlock;
using clap_test::InputEvents;

TEST(ParamsExtension, InfoDefaultsAndConversionsConform) {
  FixtureSession s;
  auto& plugin = s.plugin;
  // The general checks return their findings as text, so a failure prints what was wrong; the
  // exact values below are particular to this fixture.
  EXPECT_EQ(clap_test::check_params(plugin), std::vector<std::string>{});
  EXPECT_EQ(clap_test::check_conversions(plugin, 200), std::vector<std::string>{});
  const auto infos = plugin.param_infos();
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_EQ(infos[0].id, id_of("gain"));
  EXPECT_EQ(infos[0].flags, CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_MODULATABLE);
  EXPECT_EQ(infos[0].max_value, 1.0);
  EXPECT_EQ(infos[0].default_value, 0.5);
  EXPECT_EQ(infos[1].flags,
            CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_MODULATABLE | CLAP_PARAM_IS_STEPPED);
  EXPECT_EQ(infos[1].max_value, 7.0);
  EXPECT_EQ(infos[2].flags, CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_MODULATABLE |
                                CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS);
  clap_param_info_t info{};
  // Four parameters have indices 0 to 3, so 4 is the first one out of range.
  EXPECT_FALSE(plugin.ext().params->get_info(plugin.plugin(), 4, &info));
}

TEST(ParamsExtension, TextFitsAnyBufferAndBadCallsFail) {
  FixtureSession s;
  const auto* params = s.plugin.ext().params;
  const clap_plugin_t* p = s.plugin.plugin();
  char small[4];
  // "-24" and its terminator fill the four bytes exactly, so this also shows that the text is
  // ended inside a tight buffer.
  ASSERT_TRUE(params->value_to_text(p, id_of("gain"), 0.0, small, sizeof(small)));
  EXPECT_STREQ(small, "-24");
  char text[64];
  EXPECT_FALSE(params->value_to_text(p, id_of("gain"), std::nan(""), text, sizeof(text)));
  EXPECT_FALSE(params->value_to_text(p, 12345, 0.5, text, sizeof(text)));
  EXPECT_FALSE(params->value_to_text(p, id_of("gain"), 0.5, text, 0));
  double v = 0.0;
  EXPECT_FALSE(params->text_to_value(p, id_of("gain"), "loud", &v));
  EXPECT_FALSE(params->text_to_value(p, id_of("gain"), nullptr, &v));
  EXPECT_FALSE(params->get_value(p, 12345, &v));
}

// What validators compare: values set by flush on an inactive instance equal those set by a
// process block on an active one; other event spaces change nothing; out-of-range values clamp.
TEST(ParamsExtension, FlushAndProcessApplyTheSameValues) {
  // A fixed seed gives the same values on each run with a given standard library, so a failure can
  // be repeated.
  std::mt19937 rng(7);
  SCOPED_TRACE("seed 7");
  // Reaches half a range past both ends: for steps, with a top of 7, that is -3.5 to 10.5, so
  // clamping can come into play.
  std::uniform_real_distribution<double> unit(-0.5, 1.5);
  InputEvents events;
  const std::array<std::pair<const char*, double>, 4> scale = {
      {{"gain", 1.0}, {"steps", 7.0}, {"bypass", 1.0}, {"mode", 1.0}}};
  for (const auto& [name, top] : scale) events.param_value(0, id_of(name), unit(rng) * top);
  // These follow the real events at the same time and carry other values, such as 0.3 for gain. A
  // plug-in that ignored the space id would end on them, and the last check in the loop would
  // catch it.
  for (const auto& [name, top] : scale)
    events.param_value(0, id_of(name), 0.3 * top, nullptr, 0xb33f);

  FixtureSession a;
  a.plugin.flush(events);
  FixtureSession b;
  ASSERT_TRUE(b.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(b.plugin.start_processing());
  AudioBlock block(2, 64, false);
  EXPECT_EQ(b.plugin.process(block, 64, events).errors, std::vector<std::string>{});
  for (const auto& [name, top] : scale) {
    SCOPED_TRACE(name);
    const auto va = a.plugin.value(id_of(name));
    ASSERT_TRUE(va);
    // Compared exactly, without a tolerance: both routes must clamp and round in the same way.
    EXPECT_EQ(va, b.plugin.value(id_of(name)));
    EXPECT_GE(*va, 0.0);
    EXPECT_LE(*va, top);
    EXPECT_NE(*va, 0.3 * top) << "the foreign event space was ignored";
  }
}

TEST(ParamsExtension, FlushWhileActiveRunsOnTheAudioThread) {
  FixtureSession s;
  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  InputEvents events;
  events.param_value(0, id_of("gain"), gain_db_to_host(6.0));
  s.plugin.flush(events);
  EXPECT_EQ(s.plugin.value(id_of("gain")), gain_db_to_host(6.0));
  InputEvents other;
  // Differs from the value already set, so a flush that was wrongly accepted would show in the
  // next read.
  other.param_value(0, id_of("gain"), 0.0);
  s.plugin.ext().params->flush(s.plugin.plugin(), other.clap(), nullptr);  // main thread: refused
  EXPECT_EQ(s.plugin.value(id_of("gain")), gain_db_to_host(6.0));
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Modulation moves what the processor hears, not the value the host reads back.
TEST(ParamsExtension, ModulationChangesTheSoundButNotTheValue) {
  FixtureSession s;
  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock block(2, 64, false);
  for (std::uint32_t c = 0; c < 2; ++c) std::fill_n(block.input(c), 64, 0.5f);
  InputEvents mod;
  mod.param_mod(0, id_of("gain"), -0.5);  // half the normalised range: -24 dB
  auto result = s.plugin.process(block, 64, mod);
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  InputEvents none;
  // The modulation was sent in the block before and this one has no events, so the offset must
  // hold until it is replaced. The expected sample is 0.5 * 10^-1.2, about 0.0315.
  result = s.plugin.process(block, 64, none);
  EXPECT_NEAR(block.output(0)[40], 0.5f * std::pow(10.0f, -24.0f / 20.0f), 1e-6f);
  EXPECT_EQ(s.plugin.value(id_of("gain")), 0.5);
  InputEvents huge;
  huge.param_mod(0, id_of("gain"), 1e9);  // clamped to the top: +24 dB
  result = s.plugin.process(block, 64, huge);
  // Measured in the block that carries the event. The expected sample is 0.5 * 10^1.2, about 7.92,
  // where neighbouring floats are about 5e-7 apart, so the tolerance is wider than above.
  EXPECT_NEAR(block.output(0)[40], 0.5f * std::pow(10.0f, 24.0f / 20.0f), 1e-4f);
}

}  // namespace
}  // namespace fw
