// Tessork's editor in a real X11 window, as a host embeds it: the test host makes a parent window
// on an Xvfb server, drives the gui extension call by call, looks at the screen's pixels and moves
// the pointer with XTEST. Every case runs in a host with timer and fd support and in one without.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/editor_harness.h"

namespace tessork_test {
namespace {

using clap_test::OutputEvents;

// Both the parent windows and the fixture's layout use this size, and the first case expects an
// opened editor to have it. If the editor's initial size changes, these two must change with it,
// or the positions taken from the layout miss their controls.
constexpr unsigned kWidth = 1040;
constexpr unsigned kHeight = 650;

// The name ends up in the test's own name, so it must be unique and may hold only letters, digits
// and underscores, as GoogleTest demands.
struct HostKind {
  const char* name;
  bool timer_and_fd;
};

// GoogleTest builds a new fixture for each case and host kind, so a case starts with a fresh
// session and no editor, and closes what it opens before TearDown looks.
class EditorWindow : public testing::TestWithParam<HostKind> {
 protected:
  // Cases that need further sessions call this too, so that those run in the same kind of host as
  // the fixture's session.
  static clap_test::HostOptions options() {
    clap_test::HostOptions o;
    o.timer_support = GetParam().timer_and_fd;
    o.posix_fd_support = GetParam().timer_and_fd;
    return o;
  }

  static bool open(Session& s, const HostWindow& parent) { return open_editor(s, parent); }
  static void close(Session& s) { close_editor(s); }

  // Runs while the session still exists, even after a failed ASSERT. It looks at the fixture's
  // session only; a case that makes its own sessions has to check their errors itself.
  void TearDown() override {
    EXPECT_TRUE(session.host.timers.empty()) << "timers left registered";
    EXPECT_TRUE(session.host.fds.empty()) << "fds left registered";
    EXPECT_EQ(session.host.errors(), std::vector<std::string>{});
  }

  Session session{options()};
  // Holds only for an editor of exactly this size, so the cases that resize the window take no
  // positions from it.
  const tessork::PageLayout layout = layout_at({kWidth, kHeight});
};

TEST_P(EditorWindow, AppearsInsideTheParentAndShowsThePage) {
  HostWindow parent(0, 0, kWidth, kHeight);
  ASSERT_TRUE(parent.ok());
  ASSERT_TRUE(open(session, parent));
  ASSERT_EQ(parent.children().size(), 1u);
  EXPECT_EQ(parent.child_size(), (std::pair<unsigned, unsigned>(kWidth, kHeight)));
  EXPECT_TRUE(parent.child_mapped());

  // This comes first and ends the case on failure, because the pixel reads after it look at the
  // screen just once.
  const auto accent = centre(layout.header.accent_bar);
  ASSERT_TRUE(
      shows(session, parent, {static_cast<int>(accent.x), static_cast<int>(accent.y)}, 0xFF0160))
      << "the accent bar";
  EXPECT_TRUE(near(parent.pixel(kWidth / 2, 0), rgb(0x141518))) << "page gradient, top";
  EXPECT_TRUE(near(parent.pixel(kWidth / 2, kHeight - 1), rgb(0x0E0F11))) << "page gradient, foot";
  const ui::Rect title = layout.header.title;
  // No single pixel is sure to lie on a letter, so the brightest green in the title's rectangle
  // decides. The page gradient's green is only 21 at the top and 15 at the foot, far below 200.
  int brightest = 0;
  for (int y = static_cast<int>(title.min.y); y < static_cast<int>(title.max.y); ++y) {
    for (int x = static_cast<int>(title.min.x); x < static_cast<int>(title.max.x); x += 2) {
      brightest = std::max(brightest, parent.pixel(x, y).g);
    }
  }
  EXPECT_GT(brightest, 200) << "the title's bright text";

  if (GetParam().timer_and_fd) {  // one screenshot is enough
    const char* out = std::getenv("TESSORK_TEST_OUTPUT");
    const std::filesystem::path folder = out != nullptr ? out : ".";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        write_png((folder / "editor.png").string(), parent.grab(kWidth, kHeight), kWidth, kHeight));
  }
  // Hiding must only unmap the window: the same editor is shown again without a new create or
  // set_parent.
  session.plugin.ext().gui->hide(session.plugin.plugin());
  EXPECT_TRUE(wait_for({&session}, [&] { return !parent.child_mapped(); }));
  session.plugin.ext().gui->show(session.plugin.plugin());
  EXPECT_TRUE(wait_for({&session}, [&] { return parent.child_mapped(); }));
  // The editor goes before the parent does at the end of the scope, since X destroys child windows
  // along with their parent.
  close(session);
  EXPECT_TRUE(parent.children().empty()) << "destroy leaves nothing in the host's window";
}

TEST_P(EditorWindow, SizesStopAtTheMinimum) {
  const clap_plugin_gui_t* gui = session.plugin.ext().gui;
  const clap_plugin_t* p = session.plugin.plugin();
  HostWindow parent(0, 0, 1300, 800);  // room for the larger window below
  ASSERT_TRUE(open(session, parent));
  // Both sides are below the minimum, and adjust_size overwrites them in place: 800 becomes 960
  // and 500 becomes 610.
  std::uint32_t width = 800;
  std::uint32_t height = 500;
  ASSERT_TRUE(gui->adjust_size(p, &width, &height));
  EXPECT_EQ(width, 960u);
  EXPECT_EQ(height, 610u);
  // set_size refuses a size that is too small instead of raising it.
  EXPECT_FALSE(gui->set_size(p, 800, 500)) << "the host adjusts first";
  ASSERT_TRUE(gui->set_size(p, 1200, 700));
  EXPECT_TRUE(wait_for(
      {&session}, [&] { return parent.child_size() == std::pair<unsigned, unsigned>(1200, 700); }));

  // The grip, dragged far up and left: the host is asked for the minimum, and the window follows.
  parent.move(1200 - 8, 700 - 8);
  parent.press();
  // From (1192, 692) to (500, 200) is 692 left and 492 up, which would leave about 508 by 208,
  // well under the minimum on both sides.
  parent.move(1200 - 700, 700 - 500);
  parent.release();
  // A drag may ask for several sizes on its way, so only the last request counts.
  ASSERT_TRUE(wait_for({&session}, [&] {
    const auto requests = session.host.resize_requests();
    return !requests.empty() && requests.back() == clap_test::TestHost::Size{960, 610};
  }));
  EXPECT_TRUE(wait_for(
      {&session}, [&] { return parent.child_size() == std::pair<unsigned, unsigned>(960, 610); }));
  ASSERT_TRUE(gui->get_size(p, &width, &height));
  EXPECT_EQ(width, 960u);
  EXPECT_EQ(height, 610u);
  EXPECT_GT(session.host.dirty_marks, 0) << "the project must save the new size";
  close(session);
}

TEST_P(EditorWindow, SizeTravelsWithTheSavedState) {
  const clap_plugin_gui_t* gui = session.plugin.ext().gui;
  // The editor gets its size without ever having a parent or being shown; that alone must be
  // enough for the size to be saved.
  ASSERT_TRUE(gui->create(session.plugin.plugin(), CLAP_WINDOW_API_X11, false));
  ASSERT_TRUE(gui->set_size(session.plugin.plugin(), 1300, 800));
  // Closed before saving, so the size has to outlive the editor.
  close(session);
  const auto saved = session.plugin.save();
  ASSERT_TRUE(saved);
  // The editor's state is JSON kept as a string inside the outer JSON, hence the backslashes,
  // which the raw literal matches as they are.
  EXPECT_NE(saved->find(R"("editor":"{\"size\":[1300,800]}")"), std::string::npos);

  Session restored(options());
  ASSERT_TRUE(restored.plugin.load(*saved));
  HostWindow parent(0, 0, 1300, 800);
  ASSERT_TRUE(open(restored, parent));
  // Zeros, so the values checked below can only come from get_size.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ASSERT_TRUE(restored.plugin.ext().gui->get_size(restored.plugin.plugin(), &width, &height));
  EXPECT_EQ(width, 1300u);
  EXPECT_EQ(height, 800u);
  EXPECT_EQ(parent.child_size(), (std::pair<unsigned, unsigned>(1300, 800)));
  close(restored);
  EXPECT_EQ(restored.host.errors(), std::vector<std::string>{});
}

TEST_P(EditorWindow, ClickBecomesAPairedGestureAndChangesTheParameter) {
  struct Row {
    const char* name;
    bool processing;
  };
  for (const Row row :
       {Row{"inactive: through params.flush", false}, Row{"processing: through process", true}}) {
    SCOPED_TRACE(row.name);
    // A new session for each row starts with Bypass off, so one click must give 1.0 both times.
    Session s(options());
    HostWindow parent(0, 0, kWidth, kHeight);
    ASSERT_TRUE(parent.ok());
    if (row.processing) {
      ASSERT_TRUE(s.start(48000, 256));
    }
    ASSERT_TRUE(open(s, parent));
    const auto at = centre(layout.header.bypass);
    // A press, a small drag inside the button and a release, as a hand clicks.
    parent.move(static_cast<int>(at.x), static_cast<int>(at.y));
    parent.press();
    parent.move(static_cast<int>(at.x) + 3, static_cast<int>(at.y) + 1);
    parent.release();
    std::vector<OutputEvents::Pushed> events;
    AudioBlock block(2, 256, false);
    // The three events may arrive over several rounds, so they are collected until all are there.
    // The inactive row flushes only once the plug-in has asked for it; an editor that never asks
    // fails the wait.
    ASSERT_TRUE(wait_for({&s}, [&] {
      if (row.processing) {
        s.plugin.process(block, 256, InputEvents());
      } else if (s.host.flush_requests > 0) {
        s.plugin.flush(InputEvents());
      }
      for (const auto& e : s.plugin.take_param_events()) events.push_back(e);
      return events.size() >= 3;
    }));
    ASSERT_EQ(events.size(), 3u);
    const clap_id bypass = id_of("bypass");
    EXPECT_EQ(events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(events[1].value, 1.0);
    EXPECT_EQ(events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const auto& e : events) EXPECT_EQ(e.param_id, bypass);
    EXPECT_EQ(s.plugin.value(bypass), 1.0) << "the plug-in's own value changed at once";
    if (row.processing) s.plugin.stop_processing();
    close(s);
    EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
  }
}

TEST_P(EditorWindow, TwoInstancesDrawIndependentlyAndReopenKeepsTheView) {
  Session other(options());
  HostWindow left(0, 0, kWidth, kHeight);
  // Ten pixels below the first window, from y = 660 to 1310, so neither covers the other and the
  // pixels of both can be read.
  HostWindow right(0, kHeight + 10, kWidth, kHeight);
  ASSERT_TRUE(open(session, left));
  ASSERT_TRUE(open(other, right));

  // Host automation of one instance shows in its own window only.
  InputEvents automation;
  automation.param_value(0, id_of("bypass"), 1.0);
  session.plugin.flush(automation);
  const auto bypass = fill_point(layout.header.bypass);
  EXPECT_TRUE(shows(session, left, bypass, 0x6E062E)) << "selected in the automated one";
  EXPECT_TRUE(shows(other, right, bypass, 0x23262B)) << "idle in the other";

  const auto advanced = layout.header.view_buttons[1];
  left.click(static_cast<int>(centre(advanced).x), static_cast<int>(centre(advanced).y));
  left.move(kWidth / 2, kHeight - 40);  // off every control, so nothing shows hovered
  EXPECT_TRUE(shows(session, left, fill_point(advanced), 0x6E062E));
  EXPECT_TRUE(shows(other, right, fill_point(advanced), 0x23262B));

  close(session);
  // The same plug-in instance opens a new editor with no save or load in between, so the chosen
  // view must be kept outside the window.
  ASSERT_TRUE(open(session, left));
  EXPECT_TRUE(shows(session, left, fill_point(advanced), 0x6E062E)) << "the view survives";
  close(session);
  close(other);
  EXPECT_EQ(other.host.errors(), std::vector<std::string>{});
}

TEST_P(EditorWindow, RefusesWhatItCannotDo) {
  const clap_plugin_gui_t* gui = session.plugin.ext().gui;
  const clap_plugin_t* p = session.plugin.plugin();
  EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_X11, true)) << "floating";
  EXPECT_FALSE(gui->is_api_supported(p, "win32", false));
  EXPECT_FALSE(gui->create(p, CLAP_WINDOW_API_X11, true));
  const char* api = nullptr;
  // Null and true are the opposite of the expected answers, so the call has to write both.
  bool floating = true;
  ASSERT_TRUE(gui->get_preferred_api(p, &api, &floating));
  EXPECT_STREQ(api, CLAP_WINDOW_API_X11);
  EXPECT_FALSE(floating);
  // This also shows that the refused floating create above left no editor behind.
  EXPECT_FALSE(gui->show(p)) << "nothing to show before create";
  ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
  EXPECT_FALSE(gui->create(p, CLAP_WINDOW_API_X11, false)) << "twice";
  clap_window_t bad{};
  bad.api = CLAP_WINDOW_API_X11;
  bad.x11 = 0x7FFFFFF0;  // no such window
  EXPECT_FALSE(gui->set_parent(p, &bad));
  // CLAP means set_transient for floating windows, and this editor is embedded.
  EXPECT_FALSE(gui->set_transient(p, &bad));
  HostWindow parent(0, 0, kWidth, kHeight);
  clap_window_t good{};
  good.api = CLAP_WINDOW_API_X11;
  good.x11 = parent.xid();
  EXPECT_TRUE(gui->set_parent(p, &good)) << "a refused parent does not spoil the next one";
  EXPECT_FALSE(gui->set_parent(p, &good)) << "reparenting an open editor is refused";
  // Returns nothing and concerns floating windows only; the call just has to do no harm.
  gui->suggest_title(p, "ignored");
  close(session);
  close(session);  // any number of times
}

// Under AddressSanitizer this is the leak check of a hundred openings.
TEST_P(EditorWindow, OpensAndClosesAHundredTimes) {
  HostWindow parent(0, 0, kWidth, kHeight);
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(open(session, parent)) << "opening " << i;
    // Openings 0, 10, 20 and so on to 90 also go through hide and show, so that path is repeated
    // ten times.
    if (i % 10 == 0) {
      session.plugin.ext().gui->hide(session.plugin.plugin());
      session.plugin.ext().gui->show(session.plugin.plugin());
    }
    close(session);
  }
  EXPECT_TRUE(parent.children().empty());
}

// Each case runs once per host kind, under names such as
// Hosts/EditorWindow.SizesStopAtTheMinimum/TimerAndFdSupport.
INSTANTIATE_TEST_SUITE_P(Hosts, EditorWindow,
                         testing::Values(HostKind{"TimerAndFdSupport", true},
                                         HostKind{"NeitherTimerNorFd", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tessork_test
