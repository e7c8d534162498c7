/*
 * Checks how the plug-in saves and loads its state: the exact bytes, round trips, rejected input,
 * and loads during processing. A state is an eight-byte length followed by JSON text. Most tests
 * set parameters through set_values, save, load into the same or another session, then compare
 * saved bytes or host values. Host values and stored values differ in scale, so a steps value of
 * 2.0 set here is three steps in the processor.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>

#include "framework/clap/tests/fixture_session.h"

namespace fw {
namespace {

using clap_test::AudioBlock;
using clap_test::InputEvents;

// Puts the body's length in front as eight bytes, least significant first. A body of 300 bytes
// (0x12C) starts with 0x2C, 0x01 and six zero bytes.
std::string framed(std::string_view body) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
  return bytes + std::string(body);
}

void set_values(clap_test::PluginUnderTest& plugin, double gain, double steps, double bypass,
                double mode) {
  InputEvents events;
  events.param_value(0, id_of("gain"), gain);
  events.param_value(0, id_of("steps"), steps);
  events.param_value(0, id_of("bypass"), bypass);
  events.param_value(0, id_of("mode"), mode);
  plugin.flush(events);
}

// A parameter without a value becomes -1, which no valid host value here can equal.
std::vector<double> values(clap_test::PluginUnderTest& plugin) {
  std::vector<double> v;
  for (const char* id : {"gain", "steps", "bypass", "mode"})
    v.push_back(plugin.value(id_of(id)).value_or(-1));
  return v;
}

TEST(StateExtension, DefaultStateText) {
  FixtureSession s;
  // The comparison is byte for byte, so key order, number format and the names of the types are
  // all part of the saved format.
  EXPECT_EQ(
      s.plugin.save(),
      framed(R"({"version":"1.0.0","params":{"bypass":{"bool":false},"gain":{"f32":0.0},)"
             R"("mode":{"string":"audio"},"steps":{"i32":1}},"fields":{"label":"fixture"}})"));
}

TEST(StateExtension, SaveLoadSaveIsByteIdenticalThroughAnyChunking) {
  // A chunk of 1 splits even the length prefix over several stream calls.
  for (std::size_t chunk : {0, 1, 17, 23}) {
    SCOPED_TRACE(chunk);
    FixtureSession a;
    // This gain has no exact binary form, so digits lost between float and text would change the
    // second save.
    set_values(a.plugin, 0.123456789, 5.0, 1.0, 1.0);
    const auto first = a.plugin.save(chunk);
    ASSERT_TRUE(first);
    FixtureSession b;
    ASSERT_TRUE(b.plugin.load(*first, chunk));
    // A successful load tells the host once to read the values again.
    EXPECT_EQ(b.host.rescan_values, 1);
    EXPECT_EQ(values(b.plugin), values(a.plugin));
    EXPECT_EQ(b.plugin.save(chunk), first);
    EXPECT_EQ(b.host.errors(), std::vector<std::string>{});
  }
}

TEST(StateExtension, FailedLoadsChangeNothing) {
  std::mt19937 rng(5);
  SCOPED_TRACE("seed 5");
  std::string garbage(1 << 20, '\0');
  for (auto& c : garbage) c = static_cast<char>(rng());
  FixtureSession reference;
  const std::string good = *reference.plugin.save();
  struct Row {
    const char* name;
    std::string bytes;
  };
  // The truncated row keeps a prefix promising five bytes more than follow. The framed rows have a
  // correct length, so they get past the prefix and must fail on their content.
  const std::array<Row, 7> rows = {{
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 5)},
      {"malformed JSON", framed(R"({"params":{"gain":{"f32":0.1}},)")},
      {"length beyond any state", std::string(8, '\x7f') + "{}"},
      {"random bytes", garbage},
      {"random bytes after a plausible length", framed(garbage.substr(0, 4000))},
      {"params of the wrong type", framed(R"({"params":7})")},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FixtureSession s;
    // Gain, steps and bypass are moved off their defaults, so a failed load that resets the
    // parameters is noticed as well as one that applies part of the data.
    set_values(s.plugin, 0.75, 2.0, 1.0, 0.0);
    const auto before = s.plugin.save();
    EXPECT_FALSE(s.plugin.load(row.bytes, 23));
    EXPECT_EQ(s.plugin.save(), before);
    EXPECT_EQ(s.host.rescan_values, 0);
  }
}

// A load while active rebuilds the processor: its delay line starts empty, and a latency that
// changed asks the host for a restart, since latency may only change inside activate.
TEST(StateExtension, LoadWhileActiveRebuildsAndKeepsTheLatencyHonest) {
  FixtureSession donor;
  set_values(donor.plugin, 0.5, 2.0, 0.0, 0.0);
  const std::string three_steps = *donor.plugin.save();

  FixtureSession s;
  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock block(2, 64, false);
  // Fills the delay line with ones. If it survived the load below, the first 16 samples of the
  // next block would be 1 although the input is then silent.
  for (std::uint32_t c = 0; c < 2; ++c) std::fill_n(block.input(c), 64, 1.0f);
  InputEvents none;
  ASSERT_EQ(s.plugin.process(block, 64, none).errors, std::vector<std::string>{});

  const std::string same_latency = *s.plugin.save();
  ASSERT_TRUE(s.plugin.load(same_latency));
  EXPECT_EQ(s.host.restart_requests, 0);
  for (std::uint32_t c = 0; c < 2; ++c) std::fill_n(block.input(c), 64, 0.0f);
  ASSERT_EQ(s.plugin.process(block, 64, none).errors, std::vector<std::string>{});
  for (int i = 0; i < 16; ++i) ASSERT_EQ(block.output(0)[i], 0.0f) << "the delay line was reset";

  ASSERT_TRUE(s.plugin.load(three_steps));
  EXPECT_EQ(s.host.restart_requests, 1);
  // The new latency, 3 * 16, can be read at once, while the host learns of it through the restart
  // request.
  EXPECT_EQ(s.plugin.ext().latency->get(s.plugin.plugin()), 48u);
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{}) << "no latency.changed outside activate";
}

// Hosts save and load on the main thread while the audio thread keeps processing.
TEST(StateExtension, SaveAndLoadWhileAnotherThreadProcesses) {
  FixtureSession donor;
  // Both donor states use one step, so switching between them never alters the latency; gain,
  // bypass and mode all differ.
  set_values(donor.plugin, 0.9, 0.0, 0.0, 1.0);
  const std::string notes = *donor.plugin.save();
  set_values(donor.plugin, 0.1, 0.0, 1.0, 0.0);
  const std::string audio = *donor.plugin.save();

  FixtureSession s;
  ASSERT_TRUE(s.plugin.activate(48000, 1, 128));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock block(2, 128, false);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::vector<std::string> failures;
  // The job is posted, not run to completion, so loads and saves below overlap with it. The
  // failures vector is not atomic: it may be read only after wait returns.
  s.plugin.audio().post([&] {
    InputEvents none;
    while (!stop) {
      auto result = s.plugin.process(block, 128, none);
      if (!result.errors.empty() && failures.empty()) failures = result.errors;
      ++blocks;
    }
  });
  for (int i = 0; i < 200; ++i) {
    // Odd passes load the audio state, and the last pass is 199, which is why the final save must
    // equal it.
    ASSERT_TRUE(s.plugin.load(i % 2 == 0 ? notes : audio, i % 3 == 0 ? 17 : 0));
    ASSERT_TRUE(s.plugin.save());
  }
  while (blocks < 50) std::this_thread::yield();
  stop = true;
  s.plugin.audio().wait();
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(s.plugin.save(), audio);
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

TEST(StateExtension, RestoredOutOfRangeValuesStayInsideTheHostDomain) {
  FixtureSession s;
  ASSERT_TRUE(s.plugin.load(
      framed(R"({"params":{"gain":{"f32":500.0},"steps":{"i32":-3},"mode":{"i32":9}}})")));
  // The host sees each value pulled to the nearest end of its range: 500 dB to 1.0, -3 steps to
  // 0.0 and mode 9 to 1.0.
  EXPECT_EQ(s.plugin.value(id_of("gain")), 1.0);
  EXPECT_EQ(s.plugin.value(id_of("steps")), 0.0);
  EXPECT_EQ(s.plugin.value(id_of("mode")), 1.0);
  const auto saved = s.plugin.save();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find(R"("gain":{"f32":500.0})"), std::string::npos) << "kept as restored";
  EXPECT_NE(saved->find(R"("mode":{"i32":9})"), std::string::npos);
  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock block(2, 64, false);
  // A gain of 500 dB is a factor of 1e25, which would take 1e30 to 1e55, far beyond the largest
  // float.
  for (std::uint32_t c = 0; c < 2; ++c) std::fill_n(block.input(c), 64, 1e30f);
  InputEvents none;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.plugin.process(block, 64, none).errors, std::vector<std::string>{})
        << "no infinity leaves";
  }
}

}  // namespace
}  // namespace fw
