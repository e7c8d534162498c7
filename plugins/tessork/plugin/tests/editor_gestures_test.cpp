/*
 * Checks the begin, set and end calls that write_gestures derives from the difference between two
 * Settings records. Frames plays the editor: it takes the settings before a frame, lets a test
 * edit a copy, and passes both on with the pointer state and the set of open gestures. That set is
 * the only thing carried from one frame to the next, because RecordingSink logs values without
 * storing them in the parameters. Expected logs therefore hold normalised values, each compared
 * with the defaults.
 */
#include "tessork/plugin/editor_gestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tessork/plugin/tests/recording_sink.h"

namespace tessork {
namespace {

using Log = std::vector<std::string>;

// One editor frame: the page edits `after`, the bridge writes what changed.
struct Frames {
  PluginParams params;
  // Must outlive a single frame: a gesture begun while the pointer is down is ended by a later
  // call that finds it here.
  OpenGestures open{};
  RecordingSink sink;

  Log frame(bool pointer_down, const std::function<void(Settings&)>& edit = {}) {
    const Settings before = params.to_settings();
    Settings after = before;
    // Without an edit both records are equal, which stands for a frame in which the user changes
    // nothing.
    if (edit) edit(after);
    write_gestures(params, before, after, pointer_down, open, sink);
    return sink.take();
  }
};

TEST(EditorGestures, KnobDragIsOneGestureEndedAfterTheRelease) {
  Frames f;
  Log all;
  for (int i = 1; i <= 10; ++i) {
    // Depth runs from 0 to 100, so 51 is sent as 0.51 and the tenth frame's 60 as 0.6. Each frame
    // differs from the default of 50, hence one set per frame.
    const Log log = f.frame(true, [i](Settings& s) { s.depth = 50.0f + static_cast<float>(i); });
    all.insert(all.end(), log.begin(), log.end());
    EXPECT_EQ(log.back().rfind("set depth ", 0), 0u) << "frame " << i;
  }
  EXPECT_EQ(all[1], "set depth 0.51");
  EXPECT_EQ(all.back(), "set depth 0.6");
  EXPECT_EQ(all.front(), "begin depth");
  EXPECT_EQ(std::count(all.begin(), all.end(), "begin depth"), 1);
  EXPECT_EQ(all.size(), 11u) << "one begin and ten sets while the button is held";
  EXPECT_EQ(f.frame(false), (Log{"end depth"})) << "ended in the first frame after the release";
  EXPECT_EQ(f.frame(false), Log{});
}

TEST(EditorGestures, FramesBecomeTheseSequences) {
  struct Row {
    const char* name;
    bool pointer_down;
    std::function<void(Settings&)> edit;
    Log expected;
  };
  // With the pointer up, a gesture begins and ends within its frame. Gate runs from -60 to -20, so
  // -20 is sent as 1. The NaN output is sent as 0, so the host does not receive a NaN.
  const std::vector<Row> rows = {
      {"nothing changed", false, {}, {}},
      {"a typed float: whole gesture",
       false,
       [](Settings& s) { s.gate = -20.0f; },
       {"begin gate", "set gate 1", "end gate"}},
      {"NaN counts as changed",
       false,
       [](Settings& s) { s.output = std::numeric_limits<float>::quiet_NaN(); },
       {"begin output", "set output 0", "end output"}},
      {"every kind in one frame, in order",
       false,
       [](Settings& s) {
         // The edits are deliberately not in the order of the log, which is fixed by
         // write_gestures. Changed floats all begin and set before the first of them ends, while
         // edges, switches and enumerations each finish before the next begins. Every value sits
         // at an end of its range and so is sent as 0 or 1.
         s.output = 24.0f;
         s.depth = 0.0f;
         s.gains[2] = -24.0f;
         s.pitch.bends = true;
         s.pitch.scale = dsp::Scale::RootOnly;
         s.pitch.note = 72;
         s.source = Source::Note;
         s.bypass = true;
         s.snap = true;
         s.high = 48;
         s.mid = 16;
         s.low = 8;
       },
       {"begin depth",  "set depth 0",  "begin gain-3", "set gain-3 0", "begin output",
        "set output 1", "end depth",    "end gain-3",   "end output",   "begin low",
        "set low 1",    "end low",      "begin mid",    "set mid 1",    "end mid",
        "begin high",   "set high 1",   "end high",     "begin snap",   "set snap 1",
        "end snap",     "begin bypass", "set bypass 1", "end bypass",   "begin source",
        "set source 1", "end source",   "begin note",   "set note 1",   "end note",
        "begin scale",  "set scale 1",  "end scale",    "begin bends",  "set bends 1",
        "end bends"}},
      {"midi source and minor key",
       false,
       [](Settings& s) {
         // MIDI is index 1 of 0 to 2, giving 0.5; Minor is index 1 of 0 to 3, giving 0.3333 in the
         // sink's four digits.
         s.source = Source::MIDI;
         s.pitch.scale = dsp::Scale::Minor;
       },
       {"begin source", "set source 0.5", "end source", "begin scale", "set scale 0.3333",
        "end scale"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Frames f;
    EXPECT_EQ(f.frame(row.pointer_down, row.edit), row.expected);
    EXPECT_EQ(f.frame(false), Log{}) << "nothing stays open";
  }
}

// Each frame starts from the parameters' defaults (the sink does not set them), so the edges
// 1, 4, 16 are a frame in which no edge moved.
TEST(EditorGestures, AnEdgeDragIsOneGesturePerEdgeItMoved) {
  struct EdgeFrame {
    bool pointer_down;
    std::array<std::uint32_t, 3> edges;  // low, mid, high after the frame
    Log expected;
  };
  struct Row {
    const char* name;
    std::vector<EdgeFrame> frames;
  };
  constexpr std::array<std::uint32_t, 3> kSame = {1, 4, 16};
  // Edges normalise over their own ranges: low 2 is (2 - 1) / 7 = 0.1429, mid 6 is (6 - 2) / 14 =
  // 0.2857 and high 7 is (7 - 3) / 45 = 0.08889. A held edge that does not move sends nothing but
  // stays open until the pointer is up.
  const std::vector<Row> rows = {
      {"low dragged over two frames, held still, then released",
       {{true, {2, 4, 16}, {"begin low", "set low 0.1429"}},
        {true, {3, 4, 16}, {"set low 0.2857"}},
        {true, kSame, {}},
        {false, kSame, {"end low"}},
        {false, kSame, {}}}},
      {"low pushes mid and high ahead of it",
       {{true, {2, 4, 16}, {"begin low", "set low 0.1429"}},
        {true,
         {5, 6, 7},
         {"set low 0.5714", "begin mid", "set mid 0.2857", "begin high", "set high 0.08889"}},
        {true, {8, 9, 10}, {"set low 1", "set mid 0.5", "set high 0.1556"}},
        {false, kSame, {"end low", "end mid", "end high"}}}},
      {"high dragged once, then held still",
       {{true, {1, 4, 24}, {"begin high", "set high 0.4667"}},
        {true, kSame, {}},
        {false, kSame, {"end high"}}}},
      {"a preset click: a whole gesture per changed edge in its frame",
       {{false,
         {2, 4, 24},
         {"begin low", "set low 0.1429", "end low", "begin high", "set high 0.4667", "end high"}},
        {false, kSame, {}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One Frames serves the whole row, so gestures left open by one frame are still open in the
    // next.
    Frames f;
    for (std::size_t i = 0; i < row.frames.size(); ++i) {
      SCOPED_TRACE(i);
      const EdgeFrame& frame = row.frames[i];
      EXPECT_EQ(f.frame(frame.pointer_down,
                        [&](Settings& s) {
                          s.low = frame.edges[0];
                          s.mid = frame.edges[1];
                          s.high = frame.edges[2];
                        }),
                frame.expected);
    }
  }
}

TEST(EditorGestures, OpenGesturesEndWhenTheWindowCloses) {
  Frames f;
  // frame empties the sink, so the begins and sets of this drag are not in the log compared below.
  f.frame(true, [](Settings& s) {
    s.drive = 6.0f;
    s.smooth = 50.0f;
    s.mid = 8;
  });
  end_open_gestures(f.params, f.open, f.sink);
  EXPECT_EQ(f.sink.take(), (Log{"end drive", "end smooth", "end mid"}));
  // The first call also cleared the open set; a second one must not send another end for the same
  // gesture.
  end_open_gestures(f.params, f.open, f.sink);
  EXPECT_EQ(f.sink.take(), Log{});
}

}  // namespace
}  // namespace tessork
