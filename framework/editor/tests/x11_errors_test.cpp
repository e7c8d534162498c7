// gtest first: X11 headers define None, which gtest uses as a name.
#include <gtest/gtest.h>

#include "framework/editor/x11_errors.h"

#include "framework/editor/tests/x11_test_display.h"

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace fw {
namespace {

// Stands in for the host's own handler.
std::atomic<Display*> g_reported_display{nullptr};
// Atomic because Xlib has one error handler for the whole process and calls it on whichever thread
// reads the error, and one test below runs several threads.
std::atomic<int> g_reported_code{0};
// Counts errors that reached the handler beneath the traps; 0 means that the traps kept them all.
std::atomic<int> g_reports{0};

int record_error(Display* display, XErrorEvent* event) {
  g_reported_display = display;
  g_reported_code = event->error_code;
  ++g_reports;
  return 0;
}

class XErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(x_.get(), nullptr) << "no X display";
    g_reported_display = nullptr;
    g_reported_code = 0;
    g_reports = 0;
    // Installed before a test makes its first trap, so this is the handler a trap finds and has to
    // hand back.
    before_ = XSetErrorHandler(&record_error);
  }
  void TearDown() override { XSetErrorHandler(before_); }

  testing::X11TestDisplay x_;
  // Stays null if SetUp stops at the missing display. TearDown still runs then, and Xlib takes
  // null as its default handler.
  XErrorHandler before_ = nullptr;
};

// A way to provoke an error. The lambdas capture nothing, so they convert to a plain function
// pointer and get the display and the dead id as arguments.
struct Requests {
  const char* name;
  void (*make)(Display* display, Window dead);
  int error_code;  // the first one's
};

constexpr std::array kRequests = {
    Requests{"no error", [](Display* d, Window) { XNoOp(d); }, 0},
    Requests{"map a dead window", [](Display* d, Window dead) { XMapWindow(d, dead); }, BadWindow},
    Requests{"free a dead pixmap", [](Display* d, Window dead) { XFreePixmap(d, dead); },
             BadPixmap},
    Requests{"window of zero width",
             [](Display* d, Window) {
               XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 0, 8, 0, 0, 0);
             },
             BadValue},
    Requests{"focus an unmapped window",
             [](Display* d, Window) {
               // A new window is not mapped, and the server answers a focus request for a window
               // that is not viewable with BadMatch.
               const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
               XSetInputFocus(d, w, RevertToParent, CurrentTime);
             },
             BadMatch},
    Requests{"zero width, then a dead window",
             [](Display* d, Window dead) {
               // Two errors come back, BadValue and then BadWindow; the trap has to keep the
               // first.
               XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 0, 8, 0, 0, 0);
               XMapWindow(d, dead);
             },
             BadValue},
};

TEST_F(XErrorTrapTest, RecordsTheFirstErrorOfItsDisplayInsteadOfReportingIt) {
  const Window dead = x_.dead_window();
  for (const Requests& row : kRequests) {
    SCOPED_TRACE(row.name);
    // A new trap for each row, so one row's error cannot show up in the next.
    XErrorTrap trap(x_.get());
    row.make(x_.get(), dead);
    // The requests were made without an XSync, so error_code() has to wait for the server itself
    // to see their errors.
    EXPECT_EQ(trap.error_code(), row.error_code);
    EXPECT_EQ(trap.failed(), row.error_code != 0);
  }
  EXPECT_EQ(g_reports, 0);
}

TEST_F(XErrorTrapTest, ErrorsOfAnotherDisplayGoToThePreviousHandler) {
  testing::X11TestDisplay host;
  // Ids are shared by all connections to a server, so one that is dead here is dead for the host's
  // connection too.
  const Window dead = x_.dead_window();
  {
    XErrorTrap trap(x_.get());
    XMapWindow(host.get(), dead);
    // Xlib calls the handler only when it reads the error from the connection, which this sync
    // forces while the trap is still in place.
    XSync(host.get(), False);
    EXPECT_EQ(g_reported_display, host.get());
    EXPECT_EQ(g_reported_code, BadWindow);
    EXPECT_FALSE(trap.failed());
  }
  // With no trap left, the previous handler is back in place for every display.
  EXPECT_EQ(XSetErrorHandler(&record_error), &record_error);
  XMapWindow(x_.get(), dead);
  XSync(x_.get(), False);
  EXPECT_EQ(g_reported_display, x_.get());
  // One report from the host's connection and one from this display, now that no trap holds it
  // back.
  EXPECT_EQ(g_reports, 2);
}

TEST_F(XErrorTrapTest, NestedTrapsOnOneDisplayReportToTheInnermost) {
  const Window dead = x_.dead_window();
  XErrorTrap outer(x_.get());
  {
    XErrorTrap inner(x_.get());
    XMapWindow(x_.get(), dead);
    EXPECT_EQ(inner.error_code(), BadWindow);
  }
  // The inner trap's error must not be passed outwards when it ends; after that the outer trap
  // records again.
  EXPECT_FALSE(outer.failed());
  XFreePixmap(x_.get(), dead);
  EXPECT_EQ(outer.error_code(), BadPixmap);
}

TEST_F(XErrorTrapTest, TrapsOnSeveralThreadsKeepTheirOwnErrors) {
  constexpr int kThreads = 3;
  constexpr int kRounds = 200;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&wrong] {
      testing::X11TestDisplay own;
      const Window dead = own.dead_window();
      // Even rounds fail and odd ones do not, so an error left over from one trap would show as a
      // wrong answer in the next round.
      for (int i = 0; i < kRounds; ++i) {
        XErrorTrap trap(own.get());
        const bool fail = i % 2 == 0;
        if (fail) XMapWindow(own.get(), dead);
        if (trap.error_code() != (fail ? BadWindow : 0)) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  // Holds only if no error slipped past to record_error() while other threads were setting up or
  // ending their traps.
  EXPECT_EQ(g_reports, 0);
}

}  // namespace
}  // namespace fw
