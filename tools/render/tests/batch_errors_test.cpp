// The batch form's own rules, against the test fixture: existing outputs are kept unless
// --overwrite is given, pictures go beside their outputs, and a problem every file would share
// stops the run with one line before anything is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "render_test_support.h"

namespace render_test {
namespace {

const std::string kFixture = FIXTURE_PLUGIN;

std::vector<std::string> batch_args(const TempDir& dir, std::vector<std::string> extra) {
  std::vector<std::string> args{dir.file("a.wav"), dir.file("b.wav"), "--out-dir",
                                dir.file("out"),   "--plugin",        kFixture};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(BatchRules, AnExistingOutputIsKeptUnlessOverwriteIsGiven) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    int exit_code;
    bool replaced;
  };
  // One refused file is enough for exit code 1, even though the other file of the batch is
  // rendered.
  const std::array kCases{Case{"kept", {}, 1, false}, Case{"replaced", {"--overwrite"}, 0, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const Audio a = test_signal(48000, 2, 0.2, 1);
    write_wav(dir.file("a.wav"), a);
    write_wav(dir.file("b.wav"), test_signal(48000, 1, 0.2, 2));
    std::filesystem::create_directory(dir.file("out"));
    // Silence, and shorter than the input, so the old file cannot be mistaken for a fresh render
    // of a.wav.
    const Audio earlier = silence(48000, 2, 0.1);
    write_wav(dir.file("out/a.wav"), earlier);
    const RunResult run = run_render(batch_args(dir, c.extra));
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    // At its default 0 dB the fixture multiplies by 10^0 = 1 and its delay is compensated, so a
    // new render equals the input exactly and a tolerance of zero works for both rows.
    EXPECT_EQ(max_difference(read_audio(dir.file("out/a.wav")), c.replaced ? a : earlier), 0.0);
    // The refusal of a.wav must not keep b.wav from being rendered.
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/b.wav")));
    if (!c.replaced) {
      // Compares the whole error output, so b.wav may not add a line of its own.
      EXPECT_EQ(run.err, "tessork-render: " + dir.file("a.wav") + ": cannot write " +
                             dir.file("out/a.wav") + ": it exists (--overwrite replaces it)\n");
    }
  }
}

TEST(BatchRules, PlotsGoBesideTheirOutputs) {
  TempDir dir;
  write_wav(dir.file("a.wav"), test_signal(48000, 2, 0.3));
  // Differs from a.wav in rate and channel count, so one batch has to cope with mixed formats.
  write_wav(dir.file("b.wav"), test_signal(44100, 1, 0.3));
  const RunResult run = run_render(batch_args(dir, {"--plots"}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("out"))) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted first. Comparing the full
  // list also shows that no other file was left in the folder.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "a.wav", "b.png", "b.wav"}));
}

TEST(BatchRules, AProblemEveryFileSharesStopsTheRunWithOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    const char* expected;
  };
  // The fixture's parameters are Gain and Bypass, so "loudness" matches neither.
  const std::array kCases{
      Case{"unknown parameter", {"--set", "loudness=3"}, "unknown parameter 'loudness'"},
      Case{"missing MIDI file", {"--midi", "none.mid"}, "cannot read MIDI file none.mid"},
      Case{"missing plug-in", {"--plugin", "none.clap"}, "plug-in not found: none.clap"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_wav(dir.file("a.wav"), test_signal(48000, 2, 0.1));
    write_wav(dir.file("b.wav"), test_signal(48000, 2, 0.1));
    const RunResult run = run_render(batch_args(dir, c.extra));
    EXPECT_EQ(run.exit_code, 1);
    // There are two inputs, so a problem reported once for each file would give two lines and fail
    // here.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));  // not even the folder
  }
}

}  // namespace
}  // namespace render_test
