// Tessork.vst3's process() as strict hosts call it: any block length up to the maximum, blocks of
// no samples that only move parameters, hostile input, silence flags both ways, and the latency
// and tail a host reads, each against Tessork.clap loaded in the same test. Every block also
// passes the test host's checks (vst3_plugin_under_test.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/hostile_audio.h"
#include "tests/support/vst3_session.h"

namespace tessork_test {
namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kLatency = 3224;  // at 48 kHz

Signal clap_render(const Signal& input, std::uint32_t config = 0) {
  Session clap;
  EXPECT_TRUE(clap.start(kRate, 512, config));
  const Rendered out = render(clap.plugin, input, {}, {512});
  EXPECT_EQ(out.errors, std::vector<std::string>{});
  return out.out;
}

// Automation applies per block and notes at their sample, so without either the output cannot
// depend on how a host cuts its blocks or places its buffers: it is the CLAP plug-in's.
TEST(Vst3Blocks, EveryLengthUpToTheMaximumSoundsAsTheClapPlugin) {
  struct Row {
    const char* name;
    std::vector<std::uint32_t> sizes;
    vst3::int32 max;
  };
  const std::array<Row, 6> rows = {{
      {"1", {1}, 1},
      {"7", {7}, 7},
      {"64", {64}, 64},
      {"4096", {4096}, 4096},
      {"the maximum, 8192", {8192}, 8192},
      {"mixed up to the maximum", {1, 4096, 7, 8192, 64, 333}, 8192},
  }};
  for (const vst3::int32 channels : {2, 1}) {
    const Signal input = noise(static_cast<std::uint32_t>(channels), 9000, 0.3f, 101);
    const Signal expected = clap_render(input, channels == 2 ? 0 : 1);
    for (const Row& row : rows) {
      for (const bool in_place : {false, true}) {
        SCOPED_TRACE(testing::Message() << row.name << ", " << channels << " channels"
                                        << (in_place ? ", in place" : ", out of place"));
        Vst3Session s;
        ASSERT_TRUE(s.start(kRate, row.max, channels));
        const Rendered out = render(s.plugin, input, {}, row.sizes, in_place);
        EXPECT_EQ(out.errors, std::vector<std::string>{});
        EXPECT_TRUE(identical(out.out, expected));
        EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
      }
    }
  }
}

// A block of no samples is the host's parameter flush: its queues take effect as a block's would,
// whatever buffers come with it, and no sample is touched.
TEST(Vst3Blocks, ABlockOfNoSamplesMovesParametersAndTouchesNoAudio) {
  struct Row {
    const char* name;
    bool bus_structs;  // AudioBusBuffers handed over, with no channels
    bool buffers;      // the block's real buffers handed over
  };
  const std::array<Row, 3> rows = {{
      {"no buffers at all", false, false},
      {"buses of no channels", true, false},
      {"real buffers", true, true},
  }};
  const auto add_values = [](Vst3Events& e, vst3::int32 offset) {
    e.params.add(id_of("depth"), offset, 1.0);
    e.params.add(id_of("gain-2"), offset, 0.9);
    e.params.add(id_of("high"), offset, 5.0 / 45.0);
  };
  const Signal input = noise(2, 8192, 0.3f, 102);
  Vst3Session evented;
  ASSERT_TRUE(evented.start(kRate, 512));
  Vst3Script first_block;
  first_block.at(0, [&](Vst3Events& e, std::uint32_t) { add_values(e, 0); });
  const Rendered expected = render(evented.plugin, input, first_block, {512});
  ASSERT_EQ(expected.errors, std::vector<std::string>{});

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Vst3Session s;
    ASSERT_TRUE(s.start(kRate, 512));
    auto events = std::make_unique<Vst3Events>();
    add_values(*events, 0);
    AudioBlock block(2, 512, false);
    block.prepare();  // outputs hold the unwritten marker
    vst3::AudioBusBuffers in{};
    vst3::AudioBusBuffers out{};
    if (row.buffers) {
      in = {2, 0, {block.input_buffer()->data32}};
      out = {2, 0, {block.output_buffer()->data32}};
    }
    vst3::ProcessData data =
        process_data(0, row.bus_structs ? &in : nullptr, row.bus_structs ? &out : nullptr,
                     &events->params, &events->notes);
    vst3::tresult result = vst3::kResultFalse;
    s.plugin.audio().run([&] { result = s.plugin.processor()->process(data); });
    EXPECT_EQ(result, vst3::kResultOk);
    for (std::uint32_t c = 0; c < 2; ++c) {
      const float* samples = block.output(c);
      EXPECT_TRUE(std::all_of(
          samples, samples + 512,
          [](float x) { return std::bit_cast<std::uint32_t>(x) == AudioBlock::kUnwrittenBits; }))
          << "channel " << c;
    }
    EXPECT_EQ(events->params.references(), 1u);
    EXPECT_EQ(s.plugin.value(id_of("depth")), 1.0);
    EXPECT_EQ(s.plugin.value(id_of("high")), 5.0 / 45.0);
    const Rendered after = render(s.plugin, input, {}, {512});
    EXPECT_EQ(after.errors, std::vector<std::string>{});
    EXPECT_TRUE(identical(after.out, expected.out));
  }
}

// Non-finite, huge and subnormal input leaves as normal finite samples (the test host checks
// every block) and leaves nothing stuck: the output is the CLAP plug-in's throughout, and the
// clean input afterwards is heard.
TEST(Vst3HostileInput, NeverLeaksAndNeverSticks) {
  using tessork_fuzz::Audio;
  struct Row {
    const char* name;
    Audio kind;
  };
  const std::array<Row, 6> rows = {{
      {"NaN", Audio::kNaN},
      {"+infinity", Audio::kPlusInfinity},
      {"-infinity", Audio::kMinusInfinity},
      {"±1e30", Audio::kHuge},
      {"subnormals", Audio::kSubnormal},
      {"all of them mixed", Audio::kMixed},
  }};
  constexpr std::uint32_t kHostile = 4096;
  constexpr std::size_t kClean = kLatency + 9600;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Signal input = noise(2, kHostile + kClean, 0.3f, 103);
    AudioBlock hostile(2, kHostile, false);
    tessork_fuzz::HostileAudio().fill(hostile, kHostile, row.kind, 0.01);
    for (std::uint32_t c = 0; c < 2; ++c) std::copy_n(hostile.input(c), kHostile, input[c].begin());
    Vst3Session s;
    ASSERT_TRUE(s.start(kRate, 512));
    const Rendered out = render(s.plugin, input, {}, {512});
    EXPECT_EQ(out.errors, std::vector<std::string>{});
    EXPECT_TRUE(identical(out.out, clap_render(input)));
    for (const auto& channel : out.out) {
      EXPECT_TRUE(std::any_of(channel.end() - 2048, channel.end(), [](float x) { return x != 0; }))
          << "the clean input is heard again";
    }
  }
}

// The output's flags name exactly its silent channels (the test host checks every block against
// stale flags it pre-sets), and input flagged silent is still processed while the delayed sound
// rings out.
TEST(Vst3SilenceFlags, FollowTheOutputNotTheInput) {
  for (const vst3::int32 channels : {2, 1}) {
    SCOPED_TRACE(testing::Message() << channels << " channels");
    const auto count = static_cast<std::uint32_t>(channels);
    const vst3::uint64 all = (vst3::uint64{1} << count) - 1;
    Vst3Session s;
    ASSERT_TRUE(s.start(kRate, 512, channels));
    AudioBlock block(count, 512, false);
    const Signal sound = noise(count, 512, 0.4f, 104);
    const auto play = [&](bool silent) {
      for (std::uint32_t c = 0; c < count; ++c) {
        if (silent) {
          std::fill_n(block.input(c), 512, 0.0f);
        } else {
          std::copy(sound[c].begin(), sound[c].end(), block.input(c));
        }
      }
      const Vst3ProcessResult result = s.plugin.process(block, 512, nullptr, silent ? all : 0);
      EXPECT_EQ(result.errors, std::vector<std::string>{});
      return result.silence_flags;
    };
    for (int b = 0; b < 4; ++b) EXPECT_EQ(play(true), all) << "silence in, silence out";
    std::vector<vst3::uint64> flags;
    for (int b = 0; b < 8; ++b) flags.push_back(play(false));
    EXPECT_EQ(flags.front(), all) << "the delay line still holds the silence before";
    EXPECT_EQ(flags.back(), 0u) << "the input comes out after the latency";
    EXPECT_EQ(play(true), 0u) << "input flagged silent: what the delay line holds comes out";
  }
}

// The latency is the setup's, right after setupProcessing, at each rate the host sets up: the CLAP
// plug-in's at that rate. A host changes the rate only through setupProcessing, after which it
// reads the latency anyway, so the plug-in asks for no restart.
TEST(Vst3Latency, IsTheClapPluginsAtEveryRateWithoutARestart) {
  constexpr std::array<double, 5> kRates = {44100.0, 96000.0, 48000.0, 8000.0, 192000.0};
  Session clap;
  Vst3Session s;
  for (const vst3::int32 channels : {2, 1}) {
    for (const double rate : kRates) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, " << channels << " channels");
      ASSERT_TRUE(clap.start(rate, 512, channels == 2 ? 0 : 1));
      const std::uint32_t expected = clap.plugin.ext().latency->get(clap.plugin.plugin());
      clap.plugin.stop_processing();
      clap.plugin.deactivate();

      ASSERT_TRUE(s.plugin.setup(rate, 512, channels));
      EXPECT_EQ(s.plugin.processor()->getLatencySamples(), expected) << "after setupProcessing";
      ASSERT_TRUE(s.plugin.activate());
      ASSERT_TRUE(s.plugin.start_processing());
      EXPECT_EQ(s.plugin.processor()->getLatencySamples(), expected) << "while processing";
      AudioBlock block(static_cast<std::uint32_t>(channels), 512, false);
      EXPECT_EQ(s.plugin.process(block, 512).errors, std::vector<std::string>{});
      s.plugin.stop();
    }
  }
  for (const auto& call : s.plugin.handler().calls()) {
    EXPECT_NE(call.kind, vst3_hosting::HandlerCall::Kind::RestartComponent)
        << "flags " << call.flags;
  }
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
}

// No tail until a block has run, then an infinite one, as the CLAP plug-in reports.
TEST(Vst3Tail, NoneBeforeTheFirstBlockThenInfiniteAsTheClapPlugin) {
  Session clap;
  Vst3Session s;
  const auto clap_tail = [&clap] {
    const std::uint32_t tail = clap.plugin.ext().tail->get(clap.plugin.plugin());
    return tail >= static_cast<std::uint32_t>(INT32_MAX) ? vst3::kInfiniteTail : tail;
  };
  EXPECT_EQ(s.plugin.processor()->getTailSamples(), clap_tail()) << "created";
  EXPECT_EQ(s.plugin.processor()->getTailSamples(), vst3::kNoTail);
  ASSERT_TRUE(clap.start(kRate, 256));
  ASSERT_TRUE(s.start(kRate, 256));
  EXPECT_EQ(s.plugin.processor()->getTailSamples(), clap_tail()) << "started";
  const Signal input = noise(2, 256, 0.3f, 105);
  ASSERT_EQ(render(clap.plugin, input).errors, std::vector<std::string>{});
  ASSERT_EQ(render(s.plugin, input).errors, std::vector<std::string>{});
  EXPECT_EQ(s.plugin.processor()->getTailSamples(), clap_tail()) << "after a block";
  EXPECT_EQ(s.plugin.processor()->getTailSamples(), vst3::kInfiniteTail);
}

}  // namespace
}  // namespace tessork_test
