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

constexpr double kRate = 48000.0;

const std::vector<dsp::test::BassNote>& score() {
  static const std::vector<dsp::test::BassNote> notes = {{0.05, 0.40, 33.0f, 33.0f, 0.9f},
                                                         {0.50, 0.50, 40.0f, 45.0f, 0.3f},
                                                         {1.10, 0.30, 28.0f, 28.0f, 1.0f, 0.2},
                                                         {1.45, 0.50, 52.0f, 52.0f, 0.6f}};
  return notes;
}

// Each take follows the pitch another way, so the detector, the MIDI path and the fixed note all
// run, with settings that drive every band.
struct Take {
  const char* name;
  std::vector<std::pair<const char*, double>> settings;
  bool notes;
};
const std::vector<Take> kTakes = {
    {"audio", {{"depth", 100.0}, {"drive", 6.0}}, false},
    {"midi", {{"source", 1.0}, {"depth", 80.0}, {"gain-1", 9.0}, {"gain-3", -9.0}}, true},
    {"note", {{"source", 2.0}, {"note", 40.0}, {"depth", 60.0}}, false},
};

Signal render_take(const Take& take, const Signal& input) {
  Session s;
  EXPECT_TRUE(s.start(kRate, 512));
  for (const auto& [id, value] : take.settings) s.set({{id, value}});
  Script script;
  if (take.notes) {
    for (const dsp::test::NoteEvent& e : dsp::test::synthesize(score(), kRate, 2.0).events) {
      script.note(e.on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF,
                  static_cast<std::uint32_t>(e.frame), e.note);
    }
  }
  // Uneven blocks, so block boundaries fall anywhere in a hop of the detector.
  const Rendered out = render(s.plugin, input, script, {512, 97, 300, 1});
  EXPECT_EQ(out.errors, std::vector<std::string>{}) << take.name;
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{}) << take.name;
  return out.out;
}

std::vector<Signal> render_takes(const Signal& input) {
  std::vector<Signal> outputs;
  for (const Take& take : kTakes) outputs.push_back(render_take(take, input));
  return outputs;
}

#ifndef _WIN32

TEST(SameSound, TheLinuxBuildRecordsItsRender) {
  const char* folder = std::getenv("TESSORK_TEST_OUTPUT");
  ASSERT_NE(folder, nullptr) << "CTest sets TESSORK_TEST_OUTPUT";
  const std::vector<float> line = dsp::test::synthesize(score(), kRate, 2.0).samples;
  std::vector<float> right(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) right[i] = -0.7f * line[i];
  const Signal input = {line, right};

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
  ASSERT_EQ(record.value.outputs.size(), kTakes.size());

  const std::vector<Signal> outputs = render_takes(record.value.input);
  for (std::size_t t = 0; t < kTakes.size(); ++t) {
    SCOPED_TRACE(kTakes[t].name);
    const Difference difference = compare(outputs[t], record.value.outputs[t]);
    EXPECT_EQ(difference.samples, 0u)
        << "largest difference " << difference.largest << ", first at channel "
        << difference.first_channel << " frame " << difference.first_frame;
  }
}

#endif

}  // namespace
}  // namespace tessork_test
