#include "tessork/plugin/editor_gestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  std::array<bool, kFloatParamCount> open{};
  RecordingSink sink;

  Log frame(bool pointer_down, const std::function<void(Settings&)>& edit = {}) {
    const Settings before = params.to_settings();
    Settings after = before;
    if (edit) edit(after);
    write_gestures(params, before, after, pointer_down, open, sink);
    return sink.take();
  }
};

TEST(EditorGestures, KnobDragIsOneGestureEndedAfterTheRelease) {
  Frames f;
  Log all;
  for (int i = 1; i <= 10; ++i) {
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
  const std::vector<Row> rows = {
      {"nothing changed", false, {}, {}},
      {"low edge with the pointer held still",
       true,
       [](Settings& s) { s.low = 4; },
       {"begin low", "set low 0.4286", "end low"}},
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

TEST(EditorGestures, OpenGesturesEndWhenTheWindowCloses) {
  Frames f;
  f.frame(true, [](Settings& s) {
    s.drive = 6.0f;
    s.smooth = 50.0f;
  });
  end_open_gestures(f.params, f.open, f.sink);
  EXPECT_EQ(f.sink.take(), (Log{"end drive", "end smooth"}));
  end_open_gestures(f.params, f.open, f.sink);
  EXPECT_EQ(f.sink.take(), Log{});
}

}  // namespace
}  // namespace tessork
