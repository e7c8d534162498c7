/*
 * Checks how telemetry records become the levels the editor shows, first through apply_telemetry
 * alone, then through an EditorBridge that drains a real queue inside headless ImGui frames. The
 * fixture shares its parameters and queue with the bridge, so tests push records and read the size
 * from outside. Levels fall per record and not per frame, so the number of pushes before each
 * frame decides the expected values.
 */
#include "tessork/plugin/editor_bridge.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "framework/editor/headless_frame.h"
#include "tessork/plugin/tests/recording_sink.h"

namespace tessork {
namespace {

Telemetry record(float level) {
  Telemetry t;
  t.band_pitch = 55.0f;
  t.levels = {level, level, level, level};
  t.latency = 3224;
  t.sample_rate = 48000.0f;
  t.note_present = true;
  t.note = 33;
  return t;
}

TEST(ApplyTelemetry, LevelsRiseAtOnceAndFallThreeDecibelsPerRecord) {
  struct Row {
    const char* name;
    float shown;
    float incoming;
    float expected;
  };
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // A falling level is the higher of the record and the shown level less 3 dB: from -40, a record
  // of -120 gives -43, while -41 lies above -43 and shows unchanged.
  constexpr std::array<Row, 5> rows = {{
      {"a louder record shows at once", -40.0f, -10.0f, -10.0f},
      {"a quieter one falls 3 dB", -40.0f, -120.0f, -43.0f},
      {"a little quieter shows as it is", -40.0f, -41.0f, -41.0f},
      {"a NaN shown level takes the record", kNaN, -50.0f, -50.0f},
      {"equal stays", -20.0f, -20.0f, -20.0f},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UiState state;
    state.levels.fill(row.shown);
    apply_telemetry(state, record(row.incoming));
    for (const float level : state.levels) EXPECT_EQ(level, row.expected);
    EXPECT_EQ(state.band_pitch, 55.0f);
    EXPECT_EQ(state.latency, 3224u);
    EXPECT_TRUE(state.note_present);
    EXPECT_EQ(state.note, 33);
  }
}

struct BridgeFixture : testing::Test {
  std::shared_ptr<PluginParams> params = std::make_shared<PluginParams>();
  std::shared_ptr<TelemetryQueue> queue = std::make_shared<TelemetryQueue>();
  EditorBridge bridge{params, queue};
  // Members initialise in declaration order, so the bridge exists before the callback that builds
  // it.
  fw::HeadlessFrame ui{[this](ImGuiIO& io) { ASSERT_TRUE(bridge.build(io, 1.0f)); }};
  RecordingSink sink;

  void frame() {
    ui.frame([this] { EXPECT_EQ(bridge.frame(sink).next_wait, kRedrawInterval); });
  }
};

TEST_F(BridgeFixture, TwoRecordsBetweenFramesLowerASilentBandBySixDecibels) {
  queue->push(record(-20.0f));
  frame();
  EXPECT_EQ(bridge.state().levels[0], -20.0f);
  frame();
  EXPECT_EQ(bridge.state().levels[0], -20.0f) << "a frame without records holds the levels";
  queue->push(record(-120.0f));
  queue->push(record(-120.0f));
  frame();
  EXPECT_EQ(bridge.state().levels[0], -26.0f);
}

// While the window is closed the queue keeps only its two newest records.
TEST_F(BridgeFixture, AReopenedWindowAppliesAtMostTwoRecords) {
  queue->push(record(0.0f));
  frame();
  // Three of the five records are overwritten, so the level falls from 0 to -6 and not to -15.
  for (int i = 0; i < 5; ++i) queue->push(record(-120.0f));
  frame();
  EXPECT_EQ(bridge.state().levels[3], -6.0f);
}

TEST_F(BridgeFixture, SizeIsTheEditorStateAndNeverBelowTheMinimum) {
  EXPECT_EQ(bridge.size(), (fw::EditorSize{1040, 650}));
  bridge.set_size({1200, 700});
  // set_size writes through to the shared EditorState, the same object that saves the size with
  // the plug-in's state.
  EXPECT_EQ(params->editor->size(), (EditorState::Size{1200, 700}));
  EXPECT_EQ(bridge.min_size(), (fw::EditorSize{960, 610}));
}

TEST_F(BridgeFixture, AFrameWithoutEditsWritesNothing) {
  frame();
  frame();
  EXPECT_EQ(sink.take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessork
