// Input to Tessork's editor through Tessork.vst3's IPlugView, in a real child window of the
// host's: a knob drag reaches the host as one beginEdit, its performEdits and one endEdit on the
// host's UI thread, and the processor plays the value; typed keys reach the page through its
// window or through onKeyDown, as hosts that filter the window's keys hand them over; keys the page
// does not take stay the host's; and the host destroying its window in mid-drag still gets the
// gesture's end.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "framework/vst3/interfaces/key_codes.h"
#include "tests/support/vst3_editor_fixture.h"

namespace tessork_test {
namespace {

using tessork::Knob;
using vst3_hosting::PlugFrame;
using vst3_hosting::ResizeAnswer;
using Kind = HandlerCall::Kind;
namespace keys = vst3::VirtualKeyCodes;

// The calls of `id` make one gesture: a begin, performs, an end, each on `thread`.
void expect_one_gesture(const std::vector<HandlerCall>& calls, vst3::ParamID id,
                        std::thread::id thread) {
  const std::vector<HandlerCall> mine = calls_of(calls, id);
  ASSERT_GE(mine.size(), 3u);
  EXPECT_EQ(mine.front().kind, Kind::BeginEdit);
  EXPECT_EQ(mine.back().kind, Kind::EndEdit);
  for (std::size_t i = 1; i + 1 < mine.size(); ++i) {
    EXPECT_EQ(mine[i].kind, Kind::PerformEdit) << "call " << i;
  }
  for (const HandlerCall& c : mine) EXPECT_EQ(c.thread, thread) << "on the host's UI thread";
}

// The last value performEdit gave `id`.
double last_value(const std::vector<HandlerCall>& calls, vst3::ParamID id) {
  double value = -1;
  for (const HandlerCall& c : calls_of(calls, id)) {
    if (c.kind == Kind::PerformEdit) value = c.value;
  }
  return value;
}

Signal stereo_sine(std::size_t frames) {
  const std::vector<float> tone = dsp::test::sine(110.0, 48000.0, frames, 0.5);
  return {tone, tone};
}

struct DragRow {
  const char* name;
  bool run_loop;  // without one, a Linux host hears of the edits only when it removes the view
};
#ifdef _WIN32
constexpr std::array kDragHosts = {DragRow{"the thread's own timer", true}};
#else
constexpr std::array kDragHosts = {DragRow{"a host with a run loop", true},
                                   DragRow{"a host without one", false}};
#endif

TEST_F(Vst3Editor, AKnobDragIsOneGestureOnTheUiThreadAndTheProcessorPlaysIt) {
  const vst3::ParamID drive = param_id("drive");
  for (const DragRow& row : kDragHosts) {
    SCOPED_TRACE(row.name);
    Vst3Instance dragged(*module);
    ASSERT_TRUE(dragged.ok());
    PlugFrame host_frame(ResizeAnswer::OnSizeInside, row.run_loop ? loop.run_loop() : nullptr);
    ViewParent parent(kWidth, kHeight);
    AttachedView editor(dragged, &host_frame, parent);
    ASSERT_TRUE(editor.attached());
    ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));

    // Drive up 80 px of the 180 px that sweep its 48 dB: +21.33 dB, 0.9444 of the range.
    const auto [x, y] = point(centre((*layout.knobs[Knob::Drive]).knob.square));
    parent.move(x, y);
    parent.press();
    for (int i = 1; i <= 4; ++i) parent.move(x, y - 20 * i);
    parent.release();
    constexpr double kDragged = (24.0 + 48.0 * 80 / 180) / 48;
    if (row.run_loop) {
      ASSERT_TRUE(wait_for([&] { return ended(dragged.handler().calls(), drive); }));
    } else {
      ASSERT_TRUE(wait_for([&] {
        return std::abs(dragged.controller().getParamNormalized(drive) - kDragged) < 1e-4;
      }));
      EXPECT_TRUE(calls_of(dragged.handler().calls(), drive).empty()) << "no timer to send them";
    }
    editor.close();
    const std::vector<HandlerCall> calls = dragged.handler().calls();
    expect_one_gesture(calls, drive, std::this_thread::get_id());
    const std::vector<HandlerCall> mine = calls_of(calls, drive);
    for (std::size_t i = 2; i + 1 < mine.size(); ++i) {
      EXPECT_GE(mine[i].value, mine[i - 1].value) << "an upward drag only rises";
    }
    EXPECT_EQ(calls_of(calls, drive).size(), calls.size()) << "no other parameter moved";
    const double value = last_value(calls, drive);
    EXPECT_NEAR(value, kDragged, 1e-4);
    EXPECT_NEAR(dragged.controller().getParamNormalized(drive), value, 1e-12);

    // The processor plays the dragged value: as a host that sends the recorded edit, and unlike
    // the default. A quarter of a second: well past the latency.
    const Signal input = stereo_sine(24 * 512);
    const Signal played = dragged.render(input, 512);
    Vst3Instance sent(*module);
    Vst3Instance untouched(*module);
    EXPECT_EQ(played, sent.render(input, 512, {{drive, value}}));
    EXPECT_NE(played, untouched.render(input, 512));
  }
}

enum class Path { Window, OnKeyDown };

TEST_F(Vst3Editor, TwentyFiveAndEnterTypedIntoDepthsFieldSetTwentyFivePercent) {
  const vst3::ParamID depth = param_id("depth");
  for (const Path path : {Path::Window, Path::OnKeyDown}) {
    SCOPED_TRACE(path == Path::Window ? "to the window" : "through onKeyDown");
    Vst3Instance typed(*module);
    ViewParent parent(kWidth, kHeight);
    AttachedView editor(typed, &*frame, parent);
    ASSERT_TRUE(editor.attached());
    ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));
    const auto [x, y] = point(centre((*layout.knobs[Knob::Depth]).field));
    parent.click(x, y);  // opens the field with its text selected: the digits replace it
    ASSERT_TRUE(wait_for([&] { return parent.editor_has_keyboard(); }))
        << "the editor holds the keyboard while the field is edited";
    vst3::IPlugView& view = editor.view();
    if (path == Path::Window) {
      parent.type("25");
      parent.tap(HostKey::Return);
    } else {
      // The page takes text from the frame after the click: until then the key is the host's.
      ASSERT_TRUE(wait_for([&] { return view.onKeyDown(u'2', 0, 0) == vst3::kResultTrue; }));
      EXPECT_EQ(view.onKeyUp(u'2', 0, 0), vst3::kResultTrue);
      EXPECT_EQ(view.onKeyDown(u'5', 0, 0), vst3::kResultTrue);
      EXPECT_EQ(view.onKeyUp(u'5', 0, 0), vst3::kResultTrue);
      EXPECT_EQ(view.onKeyDown(0, keys::kKeyReturn, 0), vst3::kResultTrue);
      view.onKeyUp(0, keys::kKeyReturn, 0);  // the field may be closed by now: either answer
    }
    ASSERT_TRUE(wait_for([&] { return ended(typed.handler().calls(), depth); }));
    const std::vector<HandlerCall> calls = typed.handler().calls();
    expect_one_gesture(calls, depth, std::this_thread::get_id());
    EXPECT_EQ(calls_of(calls, depth).size(), 3u) << "one value";
    EXPECT_NEAR(last_value(calls, depth), 0.25, 1e-9);
    EXPECT_NEAR(typed.controller().getParamNormalized(depth), 0.25, 1e-9);
    EXPECT_TRUE(wait_for([&] { return !parent.editor_has_keyboard(); }))
        << "the keyboard is the host's again once the field is done";
    EXPECT_EQ(parent.key_presses(), std::vector<HostKey>{}) << "none of the keys was the host's";
  }
}

enum class Clicked { Knob, EmptyPage };

struct KeyRow {
  const char* name;
  Clicked clicked;
  HostKey key;
  Path path;
  bool page_takes;  // Up on a focused knob steps Depth to 51 %
};

constexpr std::array kKeys = {
    KeyRow{"knob, Space to the window", Clicked::Knob, HostKey::Space, Path::Window, false},
    KeyRow{"knob, Space by onKeyDown", Clicked::Knob, HostKey::Space, Path::OnKeyDown, false},
    KeyRow{"knob, Up to the window", Clicked::Knob, HostKey::Up, Path::Window, true},
    KeyRow{"knob, Up by onKeyDown", Clicked::Knob, HostKey::Up, Path::OnKeyDown, true},
    KeyRow{"empty page, Up to the window", Clicked::EmptyPage, HostKey::Up, Path::Window, false},
    KeyRow{"empty page, Up by onKeyDown", Clicked::EmptyPage, HostKey::Up, Path::OnKeyDown, false},
};

// The key as a host hands it to onKeyDown: Space types a space, Up types nothing.
vst3::tresult key_down(vst3::IPlugView& view, HostKey key) {
  return key == HostKey::Space ? view.onKeyDown(u' ', keys::kKeySpace, 0)
                               : view.onKeyDown(0, keys::kKeyUp, 0);
}

TEST_F(Vst3Editor, KeysThePageDoesNotTakeReachTheHost) {
  const vst3::ParamID depth = param_id("depth");
  for (const KeyRow& row : kKeys) {
    SCOPED_TRACE(row.name);
    Vst3Instance keyed(*module);
    ViewParent parent(kWidth, kHeight);
    AttachedView editor(keyed, &*frame, parent);
    ASSERT_TRUE(editor.attached());
    ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));
    const ImVec2 at = row.clicked == Clicked::Knob
                          ? centre((*layout.knobs[Knob::Depth]).knob.square)
                          : ImVec2(3, centre(layout.knob_card).y);  // the page's left margin
    parent.click(point(at).first, point(at).second);
    if (row.clicked == Clicked::Knob) {
      ASSERT_TRUE(wait_for([&] { return parent.editor_has_keyboard(); }))
          << "a focused knob takes the arrows";
    }
    (void)parent.key_presses();

    vst3::IPlugView& view = editor.view();
    if (row.path == Path::Window) {
      parent.tap(row.key);
    } else if (row.page_takes) {
      ASSERT_TRUE(wait_for([&] { return key_down(view, row.key) == vst3::kResultTrue; }));
      view.onKeyUp(0, keys::kKeyUp, 0);
    } else {
      EXPECT_EQ(key_down(view, row.key), vst3::kResultFalse) << "the host handles it";
    }
    if (row.page_takes) {
      ASSERT_TRUE(wait_for([&] { return ended(keyed.handler().calls(), depth); }));
      EXPECT_NEAR(last_value(keyed.handler().calls(), depth), 0.51, 1e-9);
      EXPECT_EQ(parent.key_presses(), std::vector<HostKey>{});
    } else if (row.path == Path::Window) {
      std::vector<HostKey> got;
      EXPECT_TRUE(wait_for([&] {
        for (const HostKey k : parent.key_presses()) got.push_back(k);
        return !got.empty();
      }));
      EXPECT_EQ(got, std::vector<HostKey>{row.key}) << "the host's window got the key";
    }
    editor.close();
    if (!row.page_takes) {
      EXPECT_TRUE(calls_of(keyed.handler().calls(), depth).empty()) << "Depth stayed";
    }
  }
}

// The host closes its window while the user drags a knob, then removes the view: the host still
// gets the gesture's end, and the view still answers.
TEST_F(Vst3Editor, TheParentDestroyedInMidDragStillEndsTheGesture) {
  const vst3::ParamID depth = param_id("depth");
  const int threads = thread_count();
  ViewParent parent(kWidth, kHeight);
  AttachedView editor(*instance, &*frame, parent);
  ASSERT_TRUE(editor.attached());
  ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));
  const auto [x, y] = point(centre((*layout.knobs[Knob::Depth]).knob.square));
  parent.move(x, y);
  parent.press();
  parent.move(x, y - 20);
  ASSERT_TRUE(wait_for([&] {
    const std::vector<HandlerCall> mine = calls_of(instance->handler().calls(), depth);
    return std::any_of(mine.begin(), mine.end(),
                       [](const HandlerCall& c) { return c.kind == Kind::PerformEdit; });
  }));
  parent.destroy();
  parent.move(x, y - 40);  // the drag goes on over nothing
  parent.release();
  EXPECT_EQ(size_of(editor.view()), (std::pair<unsigned, unsigned>(kWidth, kHeight)));
  vst3::ViewRect bigger = rect(1200, 700);
  EXPECT_EQ(editor.view().onSize(&bigger), vst3::kResultOk) << "with nothing to draw into";
  int ticks = 0;
  wait_for([&] { return ++ticks > 5; });  // the host's loop goes on
  editor.close();
  expect_one_gesture(instance->handler().calls(), depth, std::this_thread::get_id());
  EXPECT_EQ(thread_count(), threads);
}

}  // namespace
}  // namespace tessork_test
