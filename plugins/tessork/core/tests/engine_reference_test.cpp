// The production engine against the plain frame-by-frame reference, on material that moves every
// part: notes, silence, a changing band pitch, settings changes between runs, random run lengths;
// and with each setting automated on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "common/dsp/testing/test_signals.h"
#include "framework/plugin/fpu_guard.h"
#include "tessork/core/engine.h"
#include "tessork/core/tests/isa_param.h"
#include "tessork/core/tests/reference/reference_engine.h"

namespace tessork {
namespace {

using EngineReference = test::IsaTest;
INSTANTIATE_TEST_SUITE_P(Isas, EngineReference, ::testing::ValuesIn(dsp::kAllIsas),
                         test::isa_test_name);

struct Comparison {
  double worst = 0.0;  // the largest output difference
  double peak = 0.0;   // the largest reference output
};

// `line` through both engines in random runs (the right channel an inverted copy at half level),
// with `settings_for(block)` applied to both before each block of runs, as automation does.
template <class SettingsFor>
Comparison compare(Engine& engine, reference::Engine& plain, const dsp::test::Bassline& line,
                   SettingsFor settings_for) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<std::size_t> run_length(1, 700);
  Comparison c;
  std::size_t next_event = 0;
  std::size_t i = 0;
  int block = 0;
  while (i < line.samples.size()) {
    const Settings s = settings_for(block);
    EXPECT_TRUE(engine.apply(s));
    plain.apply(s);
    ++block;
    const std::size_t end = std::min(line.samples.size(), i + run_length(rng));
    while (i < end) {
      for (; next_event < line.events.size() && line.events[next_event].frame <= i; ++next_event) {
        const auto& e = line.events[next_event];
        e.on ? engine.note_on(e.note) : engine.note_off(e.note);
        e.on ? plain.note_on(e.note) : plain.note_off(e.note);
      }
      // A run of frames up to the next note event.
      std::size_t stop = end;
      if (next_event < line.events.size())
        stop = std::min<std::size_t>(stop, line.events[next_event].frame);
      const std::size_t n = stop - i;
      std::vector<float> in_r(n), out_l(n), out_r(n);
      for (std::size_t k = 0; k < n; ++k) in_r[k] = -0.5f * line.samples[i + k];
      engine.process(line.samples.data() + i, in_r.data(), out_l.data(), out_r.data(), n);
      for (std::size_t k = 0; k < n; ++k) {
        const Frame expected = plain.process({line.samples[i + k], in_r[k]});
        c.worst = std::max({c.worst, double{std::fabs(out_l[k] - expected.left)},
                            double{std::fabs(out_r[k] - expected.right)}});
        c.peak =
            std::max({c.peak, double{std::fabs(expected.left)}, double{std::fabs(expected.right)}});
      }
      i = stop;
    }
  }
  return c;
}

dsp::test::Bassline material() {
  return dsp::test::synthesize({{0.1, 0.5, 33.0f, 33.0f, 0.8f},
                                {0.6, 0.5, 45.0f, 40.0f, 0.2f},
                                {1.3, 0.6, 28.0f, 28.0f, 1.0f, 0.2}},
                               48000.0, 2.2);
}

TEST_P(EngineReference, RunsMatchThePlainFrameByFrameEngine) {
  const fw::FpuGuard guard;
  const dsp::test::Bassline line = material();
  struct Row {
    const char* name;
    std::uint32_t channels;
    Source source;
  };
  const std::array<Row, 3> kRows = {{{"stereo audio", 2, Source::Audio},
                                     {"mono audio", 1, Source::Audio},
                                     {"stereo MIDI", 2, Source::MIDI}}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    Engine engine = std::move(Engine::create(48000.0f, row.channels, GetParam())).value();
    ASSERT_EQ(engine.isa(), GetParam());
    reference::Engine plain(48000.0f, row.channels == 2);
    const Comparison c = compare(engine, plain, line, [&](int block) {
      // Settings move between blocks, as automation does.
      Settings s;
      s.source = row.source;
      s.depth = 90.0f;
      s.drive = static_cast<float>(block % 5) * 3.0f - 6.0f;
      s.gains[1] = static_cast<float>(block % 3) * 4.0f;
      s.high = block % 7 == 3 ? 24 : 16;
      s.time = block % 4 == 1 ? 50.0f : 100.0f;
      return s;
    });
    // The polynomial logarithm and power are within 1e-6 of the library's (seen: 2e-6 of the peak
    // at most); a wrong pass order or a missed coefficient change shows as 1e-2 and more.
    EXPECT_LT(c.worst / c.peak, 1e-5) << c.worst << " against a peak of " << c.peak;
    const Telemetry t = engine.telemetry();
    EXPECT_EQ(t.band_pitch, plain.band_pitch());
    for (std::size_t b = 0; b < 4; ++b)
      EXPECT_NEAR(t.levels[b], plain.dynamics().levels_db()[b], 1e-3f);
  }
}

// The engine keeps what it derived from values that did not change; the reference derives
// everything again at every block. One setting at a time moves every few blocks.
TEST(EngineAutomation, EachSettingFollowsItsAutomation) {
  const fw::FpuGuard guard;
  const dsp::test::Bassline line = material();
  struct Row {
    const char* name;
    void (*automate)(Settings& s, int step);
  };
  const std::array<Row, 9> kRows = {{
      {"gate", [](Settings& s, int k) { s.gate = -60.0f + 10.0f * static_cast<float>(k % 5); }},
      {"smooth", [](Settings& s, int k) { s.smooth = 40.0f * static_cast<float>(k % 3); }},
      {"output", [](Settings& s, int k) { s.output = 6.0f * static_cast<float>(k % 3) - 6.0f; }},
      {"bypass", [](Settings& s, int k) { s.bypass = k % 2 == 1; }},
      {"band 1 gain", [](Settings& s, int k) { s.gains[0] = 8.0f * static_cast<float>(k % 3); }},
      {"band 4 gain", [](Settings& s, int k) { s.gains[3] = -8.0f * static_cast<float>(k % 3); }},
      {"depth", [](Settings& s, int k) { s.depth = 25.0f * static_cast<float>(k % 5); }},
      {"drive", [](Settings& s, int k) { s.drive = 4.0f * static_cast<float>(k % 4); }},
      {"time", [](Settings& s, int k) { s.time = k % 2 == 1 ? 30.0f : 100.0f; }},
  }};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Engine engine = std::move(Engine::create(48000.0f, 2, dsp::Isa::Default)).value();
    reference::Engine plain(48000.0f, true);
    const Comparison c = compare(engine, plain, line, [&](int block) {
      Settings s;
      s.depth = 90.0f;
      row.automate(s, block / 3);
      return s;
    });
    EXPECT_LT(c.worst / c.peak, 1e-5) << c.worst << " against a peak of " << c.peak;
    EXPECT_EQ(engine.telemetry().band_pitch, plain.band_pitch());
  }
}

}  // namespace
}  // namespace tessork
