// Nothing Tessork.vst3 does on the audio thread allocates: process with notes and parameter
// queues, flushes, and setProcessing, counted by the replaced allocator this executable exports
// to the plug-in. Every host object is made before counting starts.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "tests/support/allocation_counter.h"
#include "tests/support/vst3_session.h"

namespace tessork_test {
namespace {

// A state load reads from bytes the host holds already, and the host's stream allocates nothing
// while read, so what is counted comes from inside the plug-in.
TEST(Vst3Allocation, CounterSeesAllocationsInsideThePlugin) {
  Vst3Session s;
  const auto saved = s.plugin.save();
  ASSERT_TRUE(saved);
  vst3_hosting::MemoryStream stream(*saved);
  vst3::tresult result = vst3::kResultFalse;
  EXPECT_GT(
      test_support::allocations_during([&] { result = s.plugin.component()->setState(&stream); }),
      0)
      << "positive control: loading parses a text";
  EXPECT_EQ(result, vst3::kResultOk);
}

// Every parameter moved at several points of every block, notes on, off and ended by velocity 0,
// in both configurations; a flush every 8 blocks, setProcessing off and on every 16.
TEST(Vst3Allocation, ProcessFlushAndSetProcessingAllocateNothing) {
  for (const vst3::int32 channels : {2, 1}) {
    SCOPED_TRACE(channels == 2 ? "stereo" : "mono");
    Vst3Session s;
    const auto infos = s.plugin.param_infos();
    ASSERT_TRUE(s.start(48000, 512, channels));
    const auto count = static_cast<std::uint32_t>(channels);
    AudioBlock block(count, 512, false);
    const Signal input = noise(count, 512, 0.5f, 151);
    for (std::uint32_t c = 0; c < count; ++c)
      std::copy(input[c].begin(), input[c].end(), block.input(c));

    std::mt19937 rng(152);
    std::vector<std::unique_ptr<Vst3Events>> blocks;
    for (int b = 0; b < 8; ++b) {
      auto events = std::make_unique<Vst3Events>();
      for (vst3::int32 t = 0; t < 512; t += 32) {
        for (const auto& info : infos) events->params.add(info.id, t, (rng() % 1000) / 999.0);
        const auto key = static_cast<vst3::int16>(rng() % 128);
        events->notes.add_note_on(t, key, 1.0f);
        events->notes.add_note_off(t + 5, key);
        events->notes.add_note_on(t + 9, key, 1.0f);
        events->notes.add_note_on(t + 20, key, 0.0f);
      }
      blocks.push_back(std::move(events));
    }
    vst3_hosting::ParameterChanges out_params(64, 64);
    vst3::AudioBusBuffers in{channels, 0, {block.input_buffer()->data32}};
    vst3::AudioBusBuffers out{channels, 0, {block.output_buffer()->data32}};
    vst3::ProcessContext context{};
    context.sampleRate = 48000.0;
    vst3::IAudioProcessor* p = s.plugin.processor();
    long total = 0;
    s.plugin.audio().run([&] {
      for (int i = 0; i < 64; ++i) {
        Vst3Events& events = *blocks[static_cast<std::size_t>(i) % blocks.size()];
        vst3::ProcessData data = process_data(512, &in, &out, &events.params, &events.notes);
        data.outputParameterChanges = &out_params;
        data.processContext = &context;
        total += test_support::allocations_during([&] { p->process(data); });
        if (i % 8 == 7) {
          vst3::ProcessData flush =
              process_data(0, nullptr, nullptr, &events.params, &events.notes);
          total += test_support::allocations_during([&] { p->process(flush); });
        }
        if (i % 16 == 15) {
          total += test_support::allocations_during([&] {
            p->setProcessing(0);
            p->setProcessing(1);
          });
        }
        context.projectTimeSamples += 512;
      }
    });
    EXPECT_EQ(total, 0);
  }
}

}  // namespace
}  // namespace tessork_test
