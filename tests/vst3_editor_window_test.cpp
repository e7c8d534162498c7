// Tessork's editor through Tessork.vst3's IPlugView, in a real child window of the host's: an Xvfb
// server on Linux, Wine on Windows. The test is the host: it loads the bundle, makes views, sets
// their frame and attaches them as VST3 hosts do, runs its UI loop, and looks at the pixels.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/vst3_editor_fixture.h"

namespace tessork_test {
namespace {

using vst3_hosting::PlugFrame;
using vst3_hosting::ResizeAnswer;

constexpr const char* kScreenshot =
#ifdef _WIN32
    "editor-vst3-win32.png";
#else
    "editor-vst3-x11.png";
#endif

// Hosts on Linux lend a run loop through the frame, or none; Windows hosts never do.
struct LoopRow {
  const char* name;
  bool run_loop;
};
#ifdef _WIN32
constexpr std::array kLoops = {LoopRow{"the thread's own timer", false}};
#else
constexpr std::array kLoops = {LoopRow{"a host with a run loop", true},
                               LoopRow{"a host without one", false}};
#endif

TEST_F(Vst3Editor, AppearsInsideTheParentAndShowsThePageAsTheClapEditorDoes) {
  for (const LoopRow& row : kLoops) {
    SCOPED_TRACE(row.name);
    PlugFrame host_frame(ResizeAnswer::OnSizeInside, row.run_loop ? loop.run_loop() : nullptr);
    ViewParent parent(kWidth, kHeight);
    ASSERT_TRUE(parent.ok());
    AttachedView editor(*instance, &host_frame, parent);
    ASSERT_TRUE(editor.attached());
    EXPECT_EQ(size_of(editor.view()), (std::pair<unsigned, unsigned>(kWidth, kHeight)));
    ASSERT_EQ(parent.children(), 1u);
    EXPECT_EQ(parent.child_size(), (std::pair<unsigned, unsigned>(kWidth, kHeight)));

    ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent))
        << "the accent bar";
    const std::vector<Rgb> page = parent.grab(kWidth, kHeight);
    ASSERT_EQ(page.size(), std::size_t{kWidth} * kHeight);
    EXPECT_TRUE(near(page[kWidth / 2], rgb(0x141518))) << "page gradient, top";
    EXPECT_TRUE(near(page[(kHeight - 1) * kWidth + kWidth / 2], rgb(0x0E0F11)))
        << "page gradient, foot";
    const ui::Rect title = layout.header.title;
    int brightest = 0;
    for (int y = static_cast<int>(title.min.y); y < static_cast<int>(title.max.y); ++y) {
      for (int x = static_cast<int>(title.min.x); x < static_cast<int>(title.max.x); ++x) {
        brightest = std::max(brightest, page[static_cast<std::size_t>(y) * kWidth + x].g);
      }
    }
    EXPECT_GT(brightest, 200) << "the title's bright text";
    if (&row == &kLoops.front()) {
      EXPECT_TRUE(write_png(output_path(kScreenshot), page, kWidth, kHeight));
    }
    editor.close();
    EXPECT_EQ(parent.children(), 0u) << "removed leaves nothing in the host's window";
    EXPECT_EQ(host_frame.errors(), std::vector<std::string>{});
  }
}

TEST_F(Vst3Editor, RefusesWhatItCannotDo) {
  vst3::IEditController& controller = instance->controller();
  EXPECT_EQ(controller.createView(nullptr), nullptr) << "Ardour asks with a null name";
  EXPECT_EQ(controller.createView("other"), nullptr);
  const ComPtr<vst3::IPlugView> view = instance->create_view();
  ASSERT_TRUE(view);
#ifdef _WIN32
  const char* other_platform = vst3::kPlatformTypeX11EmbedWindowID;
#else
  const char* other_platform = vst3::kPlatformTypeHWND;
#endif
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformType), vst3::kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(other_platform), vst3::kResultFalse);
  EXPECT_EQ(view->isPlatformTypeSupported("NSView"), vst3::kResultFalse);
  EXPECT_EQ(view->isPlatformTypeSupported(nullptr), vst3::kResultFalse);
  EXPECT_EQ(view->removed(), vst3::kResultFalse) << "nothing attached";

  ViewParent parent(kWidth, kHeight);
  ASSERT_EQ(view->setFrame(&*frame), vst3::kResultOk);
  EXPECT_EQ(view->attached(nullptr, kPlatformType), vst3::kResultFalse);
  EXPECT_EQ(view->attached(parent.handle(), other_platform), vst3::kResultFalse);
  EXPECT_EQ(view->attached(parent.handle(), nullptr), vst3::kResultFalse);
  ASSERT_EQ(view->attached(parent.handle(), kPlatformType), vst3::kResultOk)
      << "a refused attach does not spoil the next";
  EXPECT_EQ(view->attached(parent.handle(), kPlatformType), vst3::kResultFalse) << "twice";

  // Views of one instance share its page: one is attached at a time.
  const ComPtr<vst3::IPlugView> second = instance->create_view();
  ASSERT_TRUE(second);
  EXPECT_NE(second.get(), view.get()) << "a new view for each call";
  ViewParent other(kWidth, kHeight, 0, static_cast<int>(kHeight) + 10);
  EXPECT_EQ(second->attached(other.handle(), kPlatformType), vst3::kResultFalse);
  EXPECT_EQ(other.children(), 0u);
  detach(*view.get());
  ASSERT_EQ(second->setFrame(&*frame), vst3::kResultOk);
  EXPECT_EQ(second->attached(other.handle(), kPlatformType), vst3::kResultOk)
      << "once the first is removed";
  detach(*second.get());
  EXPECT_EQ(view->onKeyDown(u'2', 0, 0), vst3::kResultFalse) << "no page to take keys";
}

struct ConstraintRow {
  const char* name;
  float scale;
  vst3::ViewRect asked;
  vst3::ViewRect given;
};

constexpr std::array kConstraints = {
    ConstraintRow{"below the minimum", 1, {0, 0, 800, 500}, {0, 0, 960, 610}},
    ConstraintRow{"one side below", 1, {0, 0, 1200, 500}, {0, 0, 1200, 610}},
    ConstraintRow{"larger stays", 1, {0, 0, 1300, 777}, {0, 0, 1300, 777}},
    ConstraintRow{"the minimum itself", 1, {0, 0, 960, 610}, {0, 0, 960, 610}},
    ConstraintRow{"an origin off zero keeps it", 1, {10, 20, 810, 520}, {10, 20, 970, 630}},
    ConstraintRow{"a rect turned inside out", 1, {0, 0, -5, -5}, {0, 0, 960, 610}},
    ConstraintRow{"below the minimum at 2x", 2, {0, 0, 1000, 700}, {0, 0, 1920, 1220}},
    ConstraintRow{"larger at 2x, odd sides stay", 2, {0, 0, 2401, 1301}, {0, 0, 2401, 1301}},
    ConstraintRow{"below the minimum at 1.5x", 1.5f, {0, 0, 100, 100}, {0, 0, 1440, 915}},
};

// The host calls checkSizeConstraint before onSize, also before attached.
TEST_F(Vst3Editor, CheckSizeConstraintRaisesToTheMinimumAtTheScaleAndLeavesLargerSizes) {
  for (const ConstraintRow& row : kConstraints) {
    SCOPED_TRACE(row.name);
    const ComPtr<vst3::IPlugView> view = instance->create_view();
    const auto scaling = vst3_hosting::query<vst3::IPlugViewContentScaleSupport>(view.get());
    ASSERT_TRUE(scaling);
    ASSERT_EQ(scaling->setContentScaleFactor(row.scale), vst3::kResultTrue);
    vst3::ViewRect r = row.asked;
    ASSERT_EQ(view->checkSizeConstraint(&r), vst3::kResultTrue);
    EXPECT_EQ(r.left, row.given.left);
    EXPECT_EQ(r.top, row.given.top);
    EXPECT_EQ(r.right, row.given.right);
    EXPECT_EQ(r.bottom, row.given.bottom);
    vst3::ViewRect again = r;
    view->checkSizeConstraint(&again);
    EXPECT_EQ(again.getWidth(), r.getWidth()) << "a size it gave it keeps";
    EXPECT_EQ(again.getHeight(), r.getHeight());
  }
  const ComPtr<vst3::IPlugView> view = instance->create_view();
  EXPECT_EQ(view->checkSizeConstraint(nullptr), vst3::kInvalidArgument);
}

struct ScaleRow {
  const char* name;
  bool before_attach;  // as hosts scaling at set-up call it; else at run time, as Windows hosts do
};

TEST_F(Vst3Editor, ContentScaleTwoDoublesThePhysicalSizeAndTheDrawing) {
  for (const ScaleRow row : {ScaleRow{"before attached", true}, ScaleRow{"once open", false}}) {
    SCOPED_TRACE(row.name);
    PlugFrame host_frame(ResizeAnswer::OnSizeInside, loop.run_loop());
    ViewParent parent(2 * kWidth, 2 * kHeight);
    const ComPtr<vst3::IPlugView> view = instance->create_view();
    const auto scaling = vst3_hosting::query<vst3::IPlugViewContentScaleSupport>(view.get());
    ASSERT_TRUE(scaling);
    if (row.before_attach) {
      ASSERT_EQ(scaling->setContentScaleFactor(2.0f), vst3::kResultTrue);
      EXPECT_EQ(size_of(*view.get()), (std::pair<unsigned, unsigned>(2 * kWidth, 2 * kHeight)))
          << "before any window";
    }
    ASSERT_TRUE(attach(*view.get(), &host_frame, parent.handle(), kPlatformType));
    if (!row.before_attach) {
      ASSERT_EQ(scaling->setContentScaleFactor(2.0f), vst3::kResultTrue);
      ASSERT_EQ(host_frame.requests().size(), 1u) << "the new size goes to the host";
      EXPECT_EQ(host_frame.requests()[0].getWidth(), static_cast<int>(2 * kWidth));
      EXPECT_EQ(host_frame.requests()[0].getHeight(), static_cast<int>(2 * kHeight));
    }
    EXPECT_EQ(size_of(*view.get()), (std::pair<unsigned, unsigned>(2 * kWidth, 2 * kHeight)));
    EXPECT_TRUE(wait_for([&] {
      return parent.child_size() == std::pair<unsigned, unsigned>(2 * kWidth, 2 * kHeight);
    }));
    const ImVec2 accent = centre(layout.header.accent_bar);
    EXPECT_TRUE(shows(parent, point(ImVec2(2 * accent.x, 2 * accent.y)), kAccent))
        << "the page drawn at twice the size";

    const std::vector<float> refused = {0.5f,
                                        0.0f,
                                        -1.0f,
                                        4.5f,
                                        std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity()};
    for (const float factor : refused) {
      EXPECT_EQ(scaling->setContentScaleFactor(factor), vst3::kResultFalse) << factor;
    }
    EXPECT_EQ(size_of(*view.get()), (std::pair<unsigned, unsigned>(2 * kWidth, 2 * kHeight)))
        << "a refused scale changes nothing";
    ASSERT_EQ(scaling->setContentScaleFactor(1.0f), vst3::kResultTrue);
    EXPECT_EQ(size_of(*view.get()), (std::pair<unsigned, unsigned>(kWidth, kHeight)))
        << "the page keeps its size in page units";
    detach(*view.get());
    EXPECT_EQ(host_frame.errors(), std::vector<std::string>{});
  }
}

// The grip asks the host through resizeView, and each way a host answers leaves the window at one
// size, asked for once: the host's own size agreement, never a second request for it.
struct Host {
  const char* name;
  ResizeAnswer answer;
};

class Vst3EditorResize : public Vst3Editor, public testing::WithParamInterface<Host> {
 protected:
  ResizeAnswer answer() const override { return GetParam().answer; }
};

TEST_P(Vst3EditorResize, TheGripAsksOnceThroughResizeView) {
  const bool agrees = answer() != ResizeAnswer::Refuse;
  ViewParent parent(1300, 800);
  AttachedView editor(*instance, &*frame, parent);
  ASSERT_TRUE(editor.attached());
  // The host resizes first: checkSizeConstraint, then onSize.
  vst3::ViewRect bigger = rect(1200, 700);
  ASSERT_EQ(editor.view().checkSizeConstraint(&bigger), vst3::kResultTrue);
  ASSERT_EQ(editor.view().onSize(&bigger), vst3::kResultOk);
  std::vector<std::pair<unsigned, unsigned>> sizes;  // the window's, each change once
  const auto record = [&] {
    const auto now = parent.child_size();
    if (now && (sizes.empty() || sizes.back() != *now)) sizes.push_back(*now);
  };
  ASSERT_TRUE(wait_for([&] {
    record();
    return parent.child_size() == std::pair<unsigned, unsigned>(1200, 700);
  }));
  ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));
  instance->handler().clear();
  sizes = {{1200, 700}};

  // Pressed and held, as a hand takes the grip (it shows pink once a frame has seen the press),
  // then dragged far up and left in one move: the host is asked for the minimum, and only that.
  parent.move(1200 - 8, 700 - 8);
  parent.press();
  ASSERT_TRUE(shows(parent, {1200 - 3, 700 - 3}, kAccent)) << "the grip held";
  const std::uint64_t held = loop.timer_ticks();
  ASSERT_TRUE(wait_for([&] { return loop.timer_ticks() >= held + 2; }))
      << "the view's timer hands the host what the held grip asks";
  parent.move(1200 - 700, 700 - 500);
  parent.release();
  const std::pair<unsigned, unsigned> expected =
      agrees ? std::pair<unsigned, unsigned>(960, 610) : std::pair<unsigned, unsigned>(1200, 700);
  ASSERT_TRUE(wait_for([&] {
    record();
    return !frame->requests().empty() && parent.child_size() == expected;
  }));
  // Clicking BYPASS afterwards: its edits come from a later frame than any request the drag
  // could still make, and reach the host from the same timer, so once they are in, all is.
  const tessork::PageLayout now =
      layout_at({static_cast<float>(expected.first), static_cast<float>(expected.second)});
  const auto [x, y] = point(centre(now.header.bypass));
  parent.click(x, y);
  ASSERT_TRUE(wait_for([&] {
    record();
    return ended(instance->handler().calls(), param_id("bypass"));
  }));

  const std::vector<vst3::ViewRect> requests = frame->requests();
  ASSERT_EQ(requests.size(), 1u) << "one request, for the size the drag asked";
  EXPECT_EQ(requests[0].getWidth(), 960);
  EXPECT_EQ(requests[0].getHeight(), 610);
  EXPECT_EQ(size_of(editor.view()), expected) << "getSize agrees with the window";
  if (agrees) {
    EXPECT_EQ(sizes, (std::vector<std::pair<unsigned, unsigned>>{{1200, 700}, {960, 610}}))
        << "straight to the new size";
  } else {
    EXPECT_EQ(sizes, (std::vector<std::pair<unsigned, unsigned>>{{1200, 700}}));
  }
  if (answer() == ResizeAnswer::OnSizeInside) {
    ASSERT_EQ(frame->sizes_before().size(), 1u);
    EXPECT_EQ(frame->sizes_before()[0].getWidth(), 1200) << "getSize inside: the old size";
  }
  const std::vector<HandlerCall> calls = instance->handler().calls();
  const bool dirty = std::any_of(calls.begin(), calls.end(), [](const HandlerCall& c) {
    return c.kind == HandlerCall::Kind::SetDirty && c.flags != 0;
  });
  EXPECT_EQ(dirty, agrees) << "the project saves the size the host agreed to";
}

INSTANTIATE_TEST_SUITE_P(Hosts, Vst3EditorResize,
                         testing::Values(Host{"OnSizeInside", ResizeAnswer::OnSizeInside},
                                         Host{"OnSizeLater", ResizeAnswer::OnSizeLater},
                                         Host{"NoOnSize", ResizeAnswer::NoOnSize},
                                         Host{"Refuse", ResizeAnswer::Refuse}),
                         [](const auto& test) { return std::string(test.param.name); });

#ifndef _WIN32
// A Linux host that lends no run loop gives the view no timer on its UI thread: the grip's request
// has no way to the host, and the window keeps the host's size.
TEST_F(Vst3Editor, WithoutARunLoopTheGripAsksNothingAndTheHostStillSizesTheWindow) {
  PlugFrame bare(ResizeAnswer::OnSizeInside, nullptr);
  ViewParent parent(1300, 800);
  AttachedView editor(*instance, &bare, parent);
  ASSERT_TRUE(editor.attached());
  vst3::ViewRect bigger = rect(1200, 700);
  ASSERT_EQ(editor.view().onSize(&bigger), vst3::kResultOk);
  ASSERT_TRUE(
      wait_for([&] { return parent.child_size() == std::pair<unsigned, unsigned>(1200, 700); }));
  ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));
  parent.move(1200 - 8, 700 - 8);
  parent.press();
  parent.move(1200 - 700, 700 - 500);
  parent.release();
  // BYPASS shown selected afterwards: the frames that followed the drag have been drawn.
  const tessork::PageLayout now = layout_at({1200, 700});
  parent.click(point(centre(now.header.bypass)).first, point(centre(now.header.bypass)).second);
  parent.move(600, 650);
  ASSERT_TRUE(shows(parent, fill_point(now.header.bypass), kSelected));
  EXPECT_EQ(bare.requests().size(), 0u);
  EXPECT_EQ(parent.child_size(), (std::pair<unsigned, unsigned>(1200, 700)));
  EXPECT_EQ(size_of(editor.view()), (std::pair<unsigned, unsigned>(1200, 700)));
}
#endif

TEST_F(Vst3Editor, TwoInstancesViewsOpenAtOnceDrawEachTheirOwn) {
  Vst3Instance other(*module);
  ASSERT_TRUE(other.ok());
  PlugFrame other_frame(ResizeAnswer::OnSizeInside, loop.run_loop());
  ViewParent first(kWidth, kHeight);
  ViewParent second(kWidth, kHeight, 0, static_cast<int>(kHeight) + 10);
  AttachedView mine(*instance, &*frame, first);
  AttachedView theirs(other, &other_frame, second);
  ASSERT_TRUE(mine.attached());
  ASSERT_TRUE(theirs.attached());

  // Host automation of one instance shows in its own window only.
  ASSERT_EQ(instance->controller().setParamNormalized(param_id("bypass"), 1.0), vst3::kResultOk);
  const auto bypass = fill_point(layout.header.bypass);
  EXPECT_TRUE(shows(first, bypass, kSelected)) << "selected in the automated one";
  EXPECT_TRUE(shows(second, bypass, kIdle)) << "idle in the other";

  // A click in the window the host made last (on Windows the one on top).
  const ui::Rect advanced = layout.header.view_buttons[1];
  second.click(point(centre(advanced)).first, point(centre(advanced)).second);
  second.move(kWidth / 2, kHeight - 40);  // off every control, so nothing shows hovered
  EXPECT_TRUE(shows(second, fill_point(advanced), kSelected));
  EXPECT_TRUE(shows(first, fill_point(advanced), kIdle));
  mine.close();
  theirs.close();
  EXPECT_EQ(other_frame.errors(), std::vector<std::string>{});
  EXPECT_EQ(other_frame.references(), 1u);
}

TEST_F(Vst3Editor, ClosingAndReopeningKeepsThePageState) {
  ViewParent parent(kWidth, kHeight);
  const ui::Rect advanced = layout.header.view_buttons[1];
  {
    AttachedView editor(*instance, &*frame, parent);
    ASSERT_TRUE(editor.attached());
    ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));
    parent.click(point(centre(advanced)).first, point(centre(advanced)).second);
    parent.move(kWidth / 2, kHeight - 40);
    ASSERT_TRUE(shows(parent, fill_point(advanced), kSelected));
  }
  ASSERT_EQ(parent.children(), 0u);
  AttachedView reopened(*instance, &*frame, parent);
  ASSERT_TRUE(reopened.attached());
  EXPECT_TRUE(shows(parent, fill_point(advanced), kSelected)) << "still ADVANCED";
  EXPECT_TRUE(shows(parent, fill_point(layout.header.view_buttons[0]), kIdle));
}

// Views opened and closed the way hosts do it, with the host's UI loop run between some: each
// time everything made for a view goes with it.
TEST_F(Vst3Editor, AHundredOpeningsLeaveNoWindowThreadTimerOrHandlerBehind) {
  ViewParent parent(kWidth, kHeight);
  const int threads = thread_count();
  const int handles = open_handles();
  const vst3::uint32 handler_references = instance->handler().references();
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE("opening " + std::to_string(i));
    AttachedView editor(*instance, &*frame, parent);
    ASSERT_TRUE(editor.attached());
    ASSERT_EQ(parent.children(), 1u);
    if (i % 10 == 0) {  // long enough for the view's timer to tick
      ASSERT_TRUE(shows(parent, point(centre(layout.header.accent_bar)), kAccent));
    }
    editor.close();
    ASSERT_EQ(parent.children(), 0u);
    EXPECT_EQ(loop.registrations(), 0u);
  }
  EXPECT_EQ(thread_count(), threads);
  EXPECT_EQ(open_handles(), handles);
  EXPECT_EQ(instance->handler().references(), handler_references);
}

}  // namespace
}  // namespace tessork_test
