// What the host cannot see of Plugin through the ABI: the telemetry it publishes for the editor,
// and which engine runs after a refused activation or a refused settings record.
#include "tessork/plugin/plugin.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessork {
namespace {

fw::AudioSetup setup(double sample_rate, std::uint32_t channels = 2) {
  fw::AudioSetup s;
  s.sample_rate = sample_rate;
  s.channels = channels;
  s.config = channels == 2 ? 0 : 1;
  return s;
}

// A saw at 110 Hz: tonal enough to give the engine a pitch to follow.
std::vector<float> saw(std::size_t frames, double sample_rate) {
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = std::fmod(110.0 * static_cast<double>(i) / sample_rate, 1.0);
    out[i] = static_cast<float>(0.5 * (2.0 * phase - 1.0));
  }
  return out;
}

// Runs `input` through the plug-in in blocks of the given sizes (cycled), in stereo with equal
// channels; returns the left output.
std::vector<float> run(Plugin& plugin, const std::vector<float>& input,
                       const std::vector<std::uint32_t>& blocks) {
  std::vector<float> left = input, right = input;
  std::size_t at = 0;
  for (std::size_t b = 0; at < input.size(); ++b) {
    const auto frames = static_cast<std::uint32_t>(
        std::min<std::size_t>(blocks[b % blocks.size()], input.size() - at));
    const std::array<float*, 2> channels = {left.data() + at, right.data() + at};
    plugin.process(channels, frames, {});
    at += frames;
  }
  return left;
}

TEST(Plugin, BeforeTheFirstActivationBuffersStayAsTheyAre) {
  Plugin plugin;
  std::vector<float> left = {0.25f, -0.5f, 1.0f}, right = {0.1f, 0.2f, 0.3f};
  const std::array<float*, 2> channels = {left.data(), right.data()};
  EXPECT_EQ(plugin.process(channels, 3, {}), fw::ProcessStatus::Normal);
  EXPECT_EQ(left, (std::vector<float>{0.25f, -0.5f, 1.0f}));
  EXPECT_EQ(right, (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(plugin.telemetry_period(), 1600u);
  EXPECT_FALSE(plugin.telemetry_queue()->pop().has_value());
}

// One record every sample rate / 30 samples, counted across blocks, whatever the block sizes.
TEST(Plugin, PublishesTelemetryEveryThirtiethOfASecondWhateverTheBlockSize) {
  struct Case {
    double sample_rate;
    std::vector<std::uint32_t> blocks;
    std::uint64_t period;
  };
  // {3199}: two records in most blocks, and the queue holds both.
  const std::vector<Case> cases = {
      {48000.0, {64}, 1600},   {48000.0, {1}, 1600},
      {48000.0, {3199}, 1600}, {48000.0, {1599, 2, 7, 3000, 333}, 1600},
      {44100.0, {512}, 1470},  {96000.0, {100, 1000}, 3200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sample_rate << " Hz, first block " << c.blocks[0]);
    Plugin plugin;
    ASSERT_TRUE(plugin.initialize(setup(c.sample_rate)));
    plugin.reset();
    EXPECT_EQ(plugin.telemetry_period(), c.period);

    const std::vector<float> input = saw(static_cast<std::size_t>(c.period) * 7 + 5, c.sample_rate);
    std::vector<float> left = input, right = input;
    std::vector<std::size_t> published_at;  // samples processed when a record appeared
    std::size_t at = 0;
    for (std::size_t b = 0; at < input.size(); ++b) {
      const auto frames = static_cast<std::uint32_t>(
          std::min<std::size_t>(c.blocks[b % c.blocks.size()], input.size() - at));
      const std::array<float*, 2> channels = {left.data() + at, right.data() + at};
      plugin.process(channels, frames, {});
      const std::size_t before = at;
      at += frames;
      while (const auto record = plugin.telemetry_queue()->pop()) {
        EXPECT_EQ(record->sample_rate, static_cast<float>(c.sample_rate));
        EXPECT_EQ(record->latency, plugin.latency());
        published_at.push_back(at);
        // The record belongs to this block: its due sample lies inside it.
        const std::size_t due = published_at.size() * c.period;
        EXPECT_GT(due, before);
        EXPECT_LE(due, at);
      }
    }
    EXPECT_EQ(published_at.size(), 7u);
  }
}

TEST(Plugin, SixtyFourSampleBlocksPublishOnceEveryTwentyFiveBlocks) {
  Plugin plugin;
  ASSERT_TRUE(plugin.initialize(setup(48000.0)));
  plugin.reset();
  std::vector<float> left(64), right(64);
  const std::array<float*, 2> channels = {left.data(), right.data()};
  std::vector<int> blocks_with_a_record;
  for (int block = 1; block <= 100; ++block) {
    plugin.process(channels, 64, {});
    if (plugin.telemetry_queue()->pop()) blocks_with_a_record.push_back(block);
  }
  EXPECT_EQ(blocks_with_a_record, (std::vector<int>{25, 50, 75, 100}));
}

TEST(Plugin, ReinitialisingAtANewRateRebuildsTheEngineAndThePeriod) {
  Plugin plugin;
  ASSERT_TRUE(plugin.initialize(setup(48000.0)));
  EXPECT_EQ(plugin.latency(), 3224u);
  ASSERT_TRUE(plugin.initialize(setup(44100.0, 1)));
  EXPECT_EQ(plugin.latency(), 2961u);
  EXPECT_EQ(plugin.telemetry_period(), 1470u);
  plugin.reset();
  std::vector<float> mono(1470);
  const std::array<float*, 1> channels = {mono.data()};
  plugin.process(channels, 1469, {});
  EXPECT_FALSE(plugin.telemetry_queue()->pop().has_value());
  plugin.process(std::span(channels.data(), 1), 1, {});
  const auto record = plugin.telemetry_queue()->pop();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->sample_rate, 44100.0f);
}

// A refused activation changes nothing: the old engine keeps running mid-stream, exactly as in a
// twin that was never asked.
TEST(Plugin, ARefusedActivationKeepsTheRunningEngine) {
  const std::vector<float> input = saw(48000, 48000.0);
  const std::vector<float> first(input.begin(), input.begin() + 24000);
  const std::vector<float> second(input.begin() + 24000, input.end());
  for (const auto& refused : {setup(4000.0), setup(800000.0), setup(48000.0, 3)}) {
    SCOPED_TRACE(testing::Message() << refused.sample_rate << " Hz, " << refused.channels);
    Plugin asked, twin;
    for (Plugin* p : {&asked, &twin}) {
      ASSERT_TRUE(p->initialize(setup(48000.0)));
      p->reset();
      run(*p, first, {512});
    }
    EXPECT_FALSE(asked.initialize(refused));
    EXPECT_EQ(asked.latency(), 3224u);
    EXPECT_EQ(asked.telemetry_period(), 1600u);
    EXPECT_EQ(run(asked, second, {512}), run(twin, second, {512}));
  }
}

// A settings record that fails validation (a value restored from a state without clamping) is
// ignored block by block: the engine keeps the last accepted settings.
TEST(Plugin, ARefusedSettingsRecordKeepsTheLastAcceptedOne) {
  const std::vector<float> input = saw(24000, 48000.0);
  Plugin refused, twin;
  for (Plugin* p : {&refused, &twin}) {
    p->plugin_params()->depth.set_base(90.0);
    ASSERT_TRUE(p->initialize(setup(48000.0)));
    p->reset();
    run(*p, input, {256});
  }
  refused.plugin_params()->depth.set_base(500.0);
  refused.plugin_params()->output.set_base(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(run(refused, input, {256}), run(twin, input, {256}));
  // An activation with the refused record fails and keeps the engine too.
  EXPECT_FALSE(refused.initialize(setup(44100.0)));
  EXPECT_EQ(refused.latency(), 3224u);
}

}  // namespace
}  // namespace tessork
