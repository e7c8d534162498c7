// Tessork's editor in a real Win32 child window, as a Windows host embeds it, under Wine: the test
// is the host, with a top-level window on its main thread and its message loop, driving the gui
// extension call by call, reading the editor's pixels back from its GL window and moving the
// pointer and typing with SendInput.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/page_points.h"
#include "tests/support/tessork_session.h"
#include "tests/support/win32_host_window.h"

namespace tessork_test {
namespace {

using clap_test::OutputEvents;
using tessork::Knob;

constexpr unsigned kWidth = 1040;
constexpr unsigned kHeight = 650;

// is_api_supported, create, set_scale, can_resize, get_size, set_parent, show.
bool open_editor(Session& s, const Win32HostWindow& parent, double scale = 1.0) {
  const clap_plugin_gui_t* gui = s.plugin.ext().gui;
  const clap_plugin_t* p = s.plugin.plugin();
  if (gui == nullptr || !gui->is_api_supported(p, CLAP_WINDOW_API_WIN32, false)) return false;
  if (!gui->create(p, CLAP_WINDOW_API_WIN32, false) || !gui->set_scale(p, scale)) return false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!gui->can_resize(p) || !gui->get_size(p, &width, &height)) return false;
  clap_window_t window{};
  window.api = CLAP_WINDOW_API_WIN32;
  window.win32 = parent.window();
  return gui->set_parent(p, &window) && gui->show(p);
}

void close_editor(Session& s) {
  s.plugin.ext().gui->destroy(s.plugin.plugin());
}

bool wait_for(Session& s, const std::function<bool()>& done) {
  return pump_until([&] { s.host.pump_main(s.plugin.plugin()); }, done);
}

bool shows(Session& s, const Win32HostWindow& w, std::pair<int, int> at, std::uint32_t hex) {
  return wait_for(s, [&] { return near(w.pixel(at.first, at.second), rgb(hex)); });
}

std::pair<int, int> point(ImVec2 p) {
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

// The events of the host's parameter `id` that the editor sent, gathered until `enough` holds.
std::vector<OutputEvents::Pushed> events_of(
    Session& s, clap_id id,
    const std::function<bool(const std::vector<OutputEvents::Pushed>&)>& enough) {
  std::vector<OutputEvents::Pushed> mine;
  wait_for(s, [&] {
    if (s.host.flush_requests > 0) s.plugin.flush(InputEvents());
    for (const auto& e : s.plugin.take_param_events()) {
      if (e.param_id == id) mine.push_back(e);
    }
    return enough(mine);
  });
  return mine;
}

bool ends_gesture(const std::vector<OutputEvents::Pushed>& events) {
  return !events.empty() && events.back().type == CLAP_EVENT_PARAM_GESTURE_END;
}

std::filesystem::path output_folder() {
  const char* out = std::getenv("TESSORK_TEST_OUTPUT");
  const std::filesystem::path folder = out != nullptr ? out : ".";
  std::filesystem::create_directories(folder);
  return folder;
}

class Win32Editor : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(session.host.errors(), std::vector<std::string>{}); }

  Session session;
  const tessork::PageLayout layout = layout_at({kWidth, kHeight});
};

TEST_F(Win32Editor, OpensAsAChildOfTheHostsWindowAndShowsThePage) {
  Win32HostWindow parent(kWidth, kHeight);
  ASSERT_TRUE(parent.ok());
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_EQ(parent.children().size(), 1u);
  const HWND child = parent.children().front();
  EXPECT_EQ(GetParent(child), parent.window());
  EXPECT_NE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_NE(IsWindowVisible(child), FALSE);
  EXPECT_EQ(parent.child_size(), (std::pair<unsigned, unsigned>(kWidth, kHeight)));

  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160))
      << "the accent bar";
  const std::vector<Rgb> page = parent.grab();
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
  EXPECT_TRUE(write_png((output_folder() / "editor-win32.png").string(), page, kWidth, kHeight));
  close_editor(session);
  EXPECT_TRUE(parent.children().empty());
}

TEST_F(Win32Editor, AKnobDragIsOnePairedGestureAndChangesTheValue) {
  Win32HostWindow parent(kWidth, kHeight);
  ASSERT_TRUE(open_editor(session, parent));
  const clap_id depth = id_of("depth");
  const std::optional<double> before = session.plugin.value(depth);
  ASSERT_TRUE(before.has_value());
  const auto [x, y] = point(centre((*layout.knobs[Knob::Depth]).knob.square));
  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160));
  // One burst, faster than frames come: the queue keeps every step in order. The last steps run
  // past the window's right edge, where the captured pointer still drives the knob.
  parent.move(x, y);
  parent.press();
  const HWND child = parent.children().front();
  EXPECT_TRUE(wait_for(session, [&] { return GetCapture() == child; }));
  for (int step = 1; step <= 8; ++step) {
    parent.move(x + (static_cast<int>(kWidth) + 100 - x) * step / 8, y - 20 * step);
  }
  parent.release();
  const auto events = events_of(session, depth, ends_gesture);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].type, CLAP_EVENT_PARAM_VALUE) << "event " << i;
    if (i > 1) {
      EXPECT_GE(events[i].value, events[i - 1].value) << "an upward drag only rises";
    }
  }
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const auto& e) { return e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN; }),
            1)
      << "one gesture";
  EXPECT_GT(session.plugin.value(depth).value_or(0), *before);
  close_editor(session);
}

TEST_F(Win32Editor, ATypedValueWithEnterArrivesWhole) {
  Win32HostWindow parent(kWidth, kHeight);
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160));
  const auto [x, y] = point(centre((*layout.knobs[Knob::Depth]).field));
  // The click opens the field with its text selected; the digits replace it, Enter ends it. All
  // in one burst: the first digits come before the frame that opens the field.
  parent.click(x, y);
  parent.type("42");
  parent.tap(VK_RETURN);
  const clap_id depth = id_of("depth");
  const auto events = events_of(session, depth, ends_gesture);
  ASSERT_FALSE(events.empty());
  const auto value = std::find_if(events.begin(), events.end(),
                                  [](const auto& e) { return e.type == CLAP_EVENT_PARAM_VALUE; });
  ASSERT_NE(value, events.end());
  EXPECT_NEAR(value->value, 0.42, 1e-4) << "both digits, in order";
  EXPECT_NEAR(session.plugin.value(depth).value_or(-1), 0.42, 1e-4);
  EXPECT_TRUE(wait_for(session, [&] { return GetFocus() != parent.children().front(); }))
      << "the keyboard goes back to the host once the field is done";
  close_editor(session);
}

TEST_F(Win32Editor, KeysThePageDoesNotTakeReachTheHostsWindow) {
  Win32HostWindow parent(kWidth, kHeight);
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160));
  // A knob takes the arrows; Space is the host's transport, wherever the keyboard is.
  const auto [x, y] = point(centre((*layout.knobs[Knob::Depth]).knob.square));
  parent.click(x, y);
  const HWND child = parent.children().front();
  ASSERT_TRUE(wait_for(session, [&] { return GetFocus() == child; }))
      << "the editor holds the keyboard while the page takes keys";
  EXPECT_EQ(SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
  (void)parent.key_presses();
  parent.tap(VK_SPACE);
  std::vector<unsigned> got;
  EXPECT_TRUE(wait_for(session, [&] {
    for (const unsigned k : parent.key_presses()) got.push_back(k);
    return !got.empty();
  }));
  EXPECT_EQ(got, std::vector<unsigned>{VK_SPACE});
  close_editor(session);
}

// More keys than the input queue holds, sent straight to the window, as a host forwarding its keys
// does, while it is hidden and draws no frame of its own: only the full queue asks for frames,
// which make room, and once shown the host has every key back, in order.
TEST_F(Win32Editor, AFloodOfKeysReachesTheHostWhole) {
  Win32HostWindow parent(kWidth, kHeight);
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160));
  const HWND child = parent.children().front();
  ASSERT_TRUE(session.plugin.ext().gui->hide(session.plugin.plugin()));
  (void)parent.key_presses();
  constexpr std::size_t kKeys = 1500;    // three queue entries each: press, text, release
  constexpr LPARAM kPress = 0x00100001;  // scan code 0x10, once
  constexpr LPARAM kRelease = static_cast<LPARAM>(0xC0100001u);
  for (std::size_t i = 0; i < kKeys; ++i) {
    SendMessageW(child, WM_KEYDOWN, 'Q', kPress);
    SendMessageW(child, WM_CHAR, 'q', kPress);
    SendMessageW(child, WM_KEYUP, 'Q', kRelease);
  }
  EXPECT_TRUE(session.plugin.ext().gui->show(session.plugin.plugin()));
  std::vector<unsigned> got;
  EXPECT_TRUE(wait_for(session, [&] {
    for (const unsigned k : parent.key_presses()) got.push_back(k);
    return got.size() >= kKeys;
  }));
  EXPECT_EQ(got, std::vector<unsigned>(kKeys, 'Q'));
  close_editor(session);
}

TEST_F(Win32Editor, ThePointerLeavingTheWindowEndsTheHover) {
  Win32HostWindow parent(1300, 800);  // room for the pointer beside the editor
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160));
  const ui::Rect advanced = layout.header.view_buttons[1];
  parent.move(static_cast<int>(centre(advanced).x), static_cast<int>(centre(advanced).y));
  EXPECT_TRUE(shows(session, parent, fill_point(advanced), 0x2D3036)) << "hovered";
  parent.move(1200, 750);  // over the host's window, off ours
  EXPECT_TRUE(shows(session, parent, fill_point(advanced), 0x23262B)) << "idle again";
  close_editor(session);
}

TEST_F(Win32Editor, TheGripAsksTheHostForASizeThatStopsAtTheMinimum) {
  const clap_plugin_gui_t* gui = session.plugin.ext().gui;
  const clap_plugin_t* p = session.plugin.plugin();
  Win32HostWindow parent(1300, 800);
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_TRUE(gui->set_size(p, 1200, 700));
  ASSERT_TRUE(wait_for(
      session, [&] { return parent.child_size() == std::pair<unsigned, unsigned>(1200, 700); }));
  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160));
  // Over the grip the pointer shows the diagonal resize cursor; dragged far up and left, the host
  // is asked for the minimum, and the window follows.
  parent.move(1200 - 8, 700 - 8);
  const HCURSOR diagonal = LoadCursorW(nullptr, MAKEINTRESOURCEW(32642));  // IDC_SIZENWSE
  EXPECT_TRUE(wait_for(session, [&] { return GetCursor() == diagonal; }));
  parent.press();
  parent.move(1200 - 400, 700 - 300);
  parent.move(1200 - 700, 700 - 500);
  parent.release();
  ASSERT_TRUE(wait_for(session, [&] {
    const auto requests = session.host.resize_requests();
    return !requests.empty() && requests.back() == clap_test::TestHost::Size{960, 610};
  }));
  EXPECT_TRUE(wait_for(
      session, [&] { return parent.child_size() == std::pair<unsigned, unsigned>(960, 610); }));
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ASSERT_TRUE(gui->get_size(p, &width, &height));
  EXPECT_EQ(width, 960u);
  EXPECT_EQ(height, 610u);
  EXPECT_GT(session.host.dirty_marks, 0) << "the project must save the new size";
  close_editor(session);
}

TEST_F(Win32Editor, SetScaleTwoDoublesTheSize) {
  Win32HostWindow parent(2 * kWidth, 2 * kHeight);
  ASSERT_TRUE(open_editor(session, parent, 2.0));
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ASSERT_TRUE(session.plugin.ext().gui->get_size(session.plugin.plugin(), &width, &height));
  EXPECT_EQ(width, 2 * kWidth);
  EXPECT_EQ(height, 2 * kHeight);
  EXPECT_EQ(parent.child_size(), (std::pair<unsigned, unsigned>(2 * kWidth, 2 * kHeight)));
  const ImVec2 accent = centre(layout.header.accent_bar);
  EXPECT_TRUE(shows(session, parent, point(ImVec2(2 * accent.x, 2 * accent.y)), 0xFF0160))
      << "the page drawn at twice the size";
  close_editor(session);
}

TEST_F(Win32Editor, TheHostDestroyingItsWindowFirstLeavesNothingBehind) {
  const int threads = thread_count();
  Win32HostWindow parent(kWidth, kHeight);
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_TRUE(shows(session, parent, point(centre(layout.header.accent_bar)), 0xFF0160));
  // In mid-drag: the host must still see the gesture end.
  const clap_id depth = id_of("depth");
  const auto [x, y] = point(centre((*layout.knobs[Knob::Depth]).knob.square));
  parent.move(x, y);
  parent.press();
  parent.move(x, y - 20);
  const auto begun = events_of(session, depth, [](const auto& events) {
    return std::any_of(events.begin(), events.end(),
                       [](const auto& e) { return e.type == CLAP_EVENT_PARAM_VALUE; });
  });
  ASSERT_FALSE(begun.empty());
  EXPECT_EQ(begun.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  const HWND child = parent.children().front();
  parent.destroy();
  parent.release();
  EXPECT_EQ(IsWindow(child), FALSE);
  EXPECT_TRUE(ends_gesture(events_of(session, depth, ends_gesture)));
  const clap_plugin_gui_t* gui = session.plugin.ext().gui;
  const clap_plugin_t* p = session.plugin.plugin();
  EXPECT_TRUE(gui->set_size(p, 1200, 700)) << "it still answers, with nothing to draw into";
  EXPECT_TRUE(gui->hide(p));
  EXPECT_TRUE(gui->show(p));
  int ticks = 0;
  wait_for(session, [&] { return ++ticks > 3; });  // messages still flow to nobody
  close_editor(session);
  close_editor(session);
  EXPECT_EQ(thread_count(), threads);
}

TEST_F(Win32Editor, AHundredOpeningsLeaveNoWindowTimerOrThreadBehind) {
  const int threads = thread_count();
  Win32HostWindow parent(kWidth, kHeight);
  std::vector<HWND> made;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(open_editor(session, parent)) << "opening " << i;
    made.push_back(parent.children().front());
    if (i % 10 == 0) {
      session.plugin.ext().gui->hide(session.plugin.plugin());
      session.plugin.ext().gui->show(session.plugin.plugin());
      // A few frames of its own timer, then the host closes it.
      int ticks = 0;
      wait_for(session, [&] { return ++ticks > 3; });
    }
    close_editor(session);
  }
  EXPECT_TRUE(parent.children().empty());
  for (const HWND w : made) EXPECT_EQ(IsWindow(w), FALSE);
  // A timer of a window that is gone would still post WM_TIMER to this thread's queue.
  MSG message;
  EXPECT_EQ(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE), FALSE);
  EXPECT_EQ(thread_count(), threads);
}

}  // namespace
}  // namespace tessork_test
