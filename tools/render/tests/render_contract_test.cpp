// What tessork-render promises for any plug-in with a bypass parameter and a reported latency,
// run against the plug-in named by CONTRACT_PLUGIN (the test fixture, or Tessork itself).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "render_test_support.h"

namespace render_test {
namespace {

const std::string kPlugin = CONTRACT_PLUGIN;

struct LayoutCase {
  const char* name;
  int sample_rate;
  int channels;
  int block;
};

// Renders each layout with the plug-in bypassed and expects the input back. The block sizes mostly
// do not divide the length: 0.25 s at 44.1 kHz is 11025 frames, or 63 blocks of 173 and a rest of
// 126, so a short last block is covered too.
TEST(RenderContract, BypassWithLatencyCompensationReturnsTheInput) {
  constexpr std::array kCases{
      LayoutCase{"44.1 kHz mono", 44100, 1, 512}, LayoutCase{"44.1 kHz stereo", 44100, 2, 173},
      LayoutCase{"48 kHz mono", 48000, 1, 64},    LayoutCase{"48 kHz stereo", 48000, 2, 4096},
      LayoutCase{"96 kHz mono", 96000, 1, 1000},  LayoutCase{"96 kHz stereo", 96000, 2, 512},
  };
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const Audio input = test_signal(c.sample_rate, c.channels, 0.25);
    write_wav(dir.file("in.wav"), input);
    const RunResult run = run_render({dir.file("in.wav"), dir.file("out.wav"), "--plugin", kPlugin,
                                      "--set", "bypass=On", "--block", std::to_string(c.block)});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // With a latency of zero there would be nothing to compensate and the comparison below would
    // prove little.
    EXPECT_GT(reported_latency(run.out), 0) << run.out;
    // A different rate, channel count or length gives infinity, so this line checks the shape of
    // the output as well as its samples.
    EXPECT_LE(max_difference(read_audio(dir.file("out.wav")), input), 1e-6);
  }
}

TEST(RenderContract, WithoutCompensationTheInputIsDelayedByTheReportedLatency) {
  TempDir dir;
  const Audio input = test_signal(48000, 2, 0.25);
  write_wav(dir.file("in.wav"), input);
  const RunResult run = run_render({dir.file("in.wav"), dir.file("out.wav"), "--plugin", kPlugin,
                                    "--set", "bypass=On", "--no-latency-compensation"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const long latency = reported_latency(run.out);
  // Fatal on a mismatch, because the shift below is built from this number and -1, meaning no
  // latency was found, would turn into a huge size_t.
  ASSERT_EQ(latency, CONTRACT_LATENCY_48K) << run.out;

  const Audio output = read_audio(dir.file("out.wav"));
  // The output is as long as the input, so the delay pushes the last `latency` frames out of the
  // file.
  ASSERT_EQ(output.frames(), input.frames());
  Audio expected = input;
  // Samples are interleaved and the signal is stereo, so a delay of 100 frames would move the data
  // by 200 floats.
  const size_t shift = static_cast<size_t>(latency) * 2;
  // Clears the copy but keeps its size: the samples before the shift stay silent, the rest is
  // overwritten next.
  std::fill(expected.samples.begin(), expected.samples.end(), 0.0f);
  // Stops `shift` samples before the end of the input, or the copy would run past the end of
  // `expected`.
  std::copy(input.samples.begin(), input.samples.end() - static_cast<std::ptrdiff_t>(shift),
            expected.samples.begin() + static_cast<std::ptrdiff_t>(shift));
  EXPECT_LE(max_difference(output, expected), 1e-6);
}

// Three renders of one input: with the setting and saving the state, with only that state loaded,
// and with neither. The second must match the first and differ from the third.
TEST(RenderContract, ASavedStateReadBackGivesTheSameOutput) {
  TempDir dir;
  write_wav(dir.file("in.wav"), test_signal(48000, 2, 0.25));
  const std::string set = std::string(CONTRACT_STATE_PARAM) + "=-6";
  const RunResult saved =
      run_render({dir.file("in.wav"), dir.file("saved.wav"), "--plugin", kPlugin, "--set", set,
                  "--save-state", dir.file("state.bin")});
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  // No --set here, so the setting can only reach the plug-in through the state file.
  const RunResult loaded = run_render({dir.file("in.wav"), dir.file("loaded.wav"), "--plugin",
                                       kPlugin, "--state", dir.file("state.bin")});
  ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
  const RunResult plain =
      run_render({dir.file("in.wav"), dir.file("plain.wav"), "--plugin", kPlugin});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;

  const Audio with_state = read_audio(dir.file("loaded.wav"));
  EXPECT_LE(max_difference(with_state, read_audio(dir.file("saved.wav"))), 1e-6);
  // The state must carry the setting, or the comparison above proves nothing.
  EXPECT_GT(max_difference(with_state, read_audio(dir.file("plain.wav"))), 1e-3);
}

TEST(RenderContract, ASampleRateThePluginRefusesFailsCleanly) {
  TempDir dir;
  // The file itself is ordinary, with a rate of 4000 Hz that the plug-in is expected to turn down,
  // so the failure comes from activation and not from reading the input.
  write_wav(dir.file("in.wav"), test_signal(4000, 2, 0.25));
  const RunResult run = run_render({dir.file("in.wav"), dir.file("out.wav"), "--plugin", kPlugin});
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.err.find("refused to activate at 4000 Hz"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // Only the input remains: neither an output nor a temporary may be left by a render that never
  // started.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.wav"});
}

}  // namespace
}  // namespace render_test
