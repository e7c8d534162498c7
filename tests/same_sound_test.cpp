// The same sound on every system. The Linux build renders a seeded bassline through its
// Tessork.clap and keeps input and output in a record; the Windows build, run under Wine in the
// same `make test`, renders that very input through its own Tessork.clap and must give the same
// samples bit for bit. The input travels with the record because the two systems' maths
// libraries would synthesize it differently; the plug-in's own per-frame maths must not differ.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "tests/support/render_record.h"
#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

// Uneven blocks, so block boundaries fall anywhere in a hop of the detector.
std::vector<Signal> render_takes(const Signal& input) {
  std::vector<Signal> outputs;
  for (const Take& take : same_sound_takes())
    outputs.push_back(render_clap_take(take, input, {512, 97, 300, 1}));
  return outputs;
}

#ifndef _WIN32

TEST(SameSound, TheLinuxBuildRecordsItsRender) {
  const char* folder = std::getenv("TESSORK_TEST_OUTPUT");
  ASSERT_NE(folder, nullptr) << "CTest sets TESSORK_TEST_OUTPUT";
  const Signal input = bassline_input();

  RenderRecord record{input, render_takes(input)};
  EXPECT_EQ(record.outputs, render_takes(input)) << "a render repeats itself exactly";
  std::filesystem::create_directories(folder);
  const std::string path = std::string(folder) + "/" + kRenderRecordName;
  const std::string error = write_render_record(path, record);
  EXPECT_EQ(error, "") << path;
}

#else

TEST(SameSound, TheWindowsBuildGivesTheLinuxBuildsSamples) {
  const char* path = std::getenv("TESSORK_LINUX_RENDER");
  ASSERT_NE(path, nullptr) << "CTest names the Linux build's record in TESSORK_LINUX_RENDER";
  const auto record = read_render_record(path);
  ASSERT_TRUE(record.error.empty())
      << path << ": " << record.error << " (the Linux build's tests write it: make test-release)";
  const std::vector<Take>& takes = same_sound_takes();
  ASSERT_EQ(record.value.outputs.size(), takes.size());

  const std::vector<Signal> outputs = render_takes(record.value.input);
  for (std::size_t t = 0; t < takes.size(); ++t) {
    SCOPED_TRACE(takes[t].name);
    const Difference difference = compare(outputs[t], record.value.outputs[t]);
    EXPECT_EQ(difference.samples, 0u)
        << "largest difference " << difference.largest << ", first at channel "
        << difference.first_channel << " frame " << difference.first_frame;
  }
}

#endif

}  // namespace
}  // namespace tessork_test
