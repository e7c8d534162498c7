// The batch form against the plug-in named by CONTRACT_PLUGIN: twenty files of mixed rates and
// channel counts, one corrupt and one whose output cannot be written, rendered one and four at
// a time. Every other output must equal its single-file render to the bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "render_test_support.h"

namespace render_test {
namespace {

const std::string kPlugin = CONTRACT_PLUGIN;
// Moves one parameter off its default, so the single and batch renders both have to apply a
// setting.
const std::string kSetting = std::string(CONTRACT_STATE_PARAM) + "=-6";

constexpr size_t kFiles = 20;
// The two failing files must differ and stay below kFiles: the summary text checked further down,
// 20 files, 18 rendered, 2 failed, is written out by hand for exactly two failures.
constexpr size_t kCorrupt = 7;
constexpr size_t kUnwritable = 12;

// Two digits with a leading zero make alphabetical order equal index order (f07.wav before
// f12.wav), which the comparison with the sorted folder listing relies on.
std::string name_of(size_t i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%02zu.wav", i);
  return name;
}

// The single renders are made first as the reference, then the same inputs go through one batch
// run per job count, each into its own folder.
TEST(RenderBatch, EveryGoodFileEqualsItsSingleRenderAndFailuresStayAlone) {
  constexpr std::array kRates{44100, 48000, 96000};
  TempDir dir;
  std::filesystem::create_directory(dir.file("in"));
  std::filesystem::create_directory(dir.file("single"));
  std::vector<std::string> inputs;
  for (size_t i = 0; i < kFiles; ++i) {
    const std::string input = dir.file("in/" + name_of(i));
    inputs.push_back(input);
    if (i == kCorrupt) {
      // Opens with the RIFF tag but breaks off without a WAVE header, so the file exists and can
      // be opened yet holds no readable audio.
      write_bytes(input, {'R', 'I', 'F', 'F', 0, 1, 2, 3, 'n', 'o', 't', ' ', 'a', 'u', 'd'});
      continue;
    }
    // Rate, channels and length cycle with periods 3, 2 and 4: file 5 gets 96000 Hz, 2 channels
    // and 0.20 s. Files 1 and 13 share a shape, and only the seed tells them apart, so outputs
    // swapped between them would still be noticed.
    write_wav(input, test_signal(kRates[i % 3], 1 + static_cast<int>(i % 2), 0.15 + 0.05 * (i % 4),
                                 static_cast<uint32_t>(i)));
    // Its input is good and stays in the batch; there is just no single render to compare with.
    if (i == kUnwritable) continue;
    const RunResult single = run_render(
        {input, dir.file("single/" + name_of(i)), "--plugin", kPlugin, "--set", kSetting});
    ASSERT_EQ(single.exit_code, 0) << single.err;
  }

  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    const std::string out = dir.file(jobs);
    std::filesystem::create_directory(out);
    // A folder where the output would go: that file cannot be written.
    std::filesystem::create_directory(out + "/" + name_of(kUnwritable));
    std::vector<std::string> args = inputs;
    args.insert(args.end(), {"--out-dir", out, "-j", jobs, "--plugin", kPlugin, "--set", kSetting});
    const RunResult run = run_render(args);

    EXPECT_EQ(run.exit_code, 1);
    // One line for each failing file and nothing else, also when four jobs run at once.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    const std::string corrupt = inputs[kCorrupt], unwritable = inputs[kUnwritable];
    EXPECT_NE(run.err.find(corrupt + ": cannot read " + corrupt + ": unsupported audio format"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(unwritable + ": cannot write " + out + "/" + name_of(kUnwritable) +
                           ": it is a directory"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("batch: 20 files, 18 rendered, 2 failed"), std::string::npos) << run.out;

    std::vector<std::string> expected_names;
    for (size_t i = 0; i < kFiles; ++i) {
      // The unwritable name stays in the list because the folder this test put there must still be
      // present; the corrupt input must leave no entry.
      if (i != kCorrupt) expected_names.push_back(name_of(i));
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected_names);  // no temporaries, nothing for the corrupt file
    for (size_t i = 0; i < kFiles; ++i) {
      if (i == kCorrupt || i == kUnwritable) continue;
      SCOPED_TRACE(name_of(i));
      const Audio batch = read_audio(out + "/" + name_of(i));
      const Audio single = read_audio(dir.file("single/" + name_of(i)));
      EXPECT_EQ(batch.sample_rate, single.sample_rate);
      EXPECT_EQ(batch.channels, single.channels);
      // Compares with no tolerance, since running in a batch may not change a single sample.
      EXPECT_TRUE(batch.samples == single.samples);
      // Two empty files would also compare equal, so this makes sure that audio was compared.
      EXPECT_FALSE(batch.samples.empty());
    }
  }
}

}  // namespace
}  // namespace render_test
