// gtest first: X11 headers define None, which gtest uses as a name.
#include <gtest/gtest.h>

#include "framework/editor/x11_window.h"

#include "framework/editor/tests/x11_test_display.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <array>
#include <optional>
#include <vector>

namespace fw {
namespace {

// Two connections take part: x_ plays the host and observes, while the window under test talks
// over its own. The server keeps no order between requests of different connections, so the
// helpers sync the window's connection before they read through x_.
class X11WindowTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use x_ without
  // checking it again.
  void SetUp() override { ASSERT_NE(x_.get(), nullptr) << "no X display"; }

  // What the server says, read on the test's own connection once the window's requests are in.
  XWindowAttributes attributes(const X11Window& window) const {
    // Without this sync the server could answer x_ before it has handled the window's buffered
    // requests, and the test would see the old state.
    XSync(window.display(), False);
    XWindowAttributes result{};
    XGetWindowAttributes(x_.get(), window.window(), &result);
    return result;
  }

  // The _XEMBED_INFO flags; nothing when the property is missing or malformed.
  std::optional<long> xembed_flags(const X11Window& window) const {
    XSync(window.display(), False);
    const Atom atom = XInternAtom(x_.get(), "_XEMBED_INFO", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Asks for two 32-bit items from offset 0. AnyPropertyType returns the data even when the type
    // is wrong, so the check below can reject it.
    XGetWindowProperty(x_.get(), window.window(), atom, 0, 2, False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    std::optional<long> flags;
    if (data != nullptr && type == atom && format == 32 && count == 2) {
      // Xlib hands out format 32 data as an array of C long, even where long has 64 bits, so a
      // cast to a 32-bit type would read the wrong items.
      const auto* info = reinterpret_cast<const long*>(data);
      if (info[0] == 0) flags = info[1];  // protocol version 0
    }
    // Xlib allocated the data, so it is freed even when the checks above refused it.
    if (data != nullptr) XFree(data);
    return flags;
  }

  // Outlives the locals of a test body, so the window under test closes its connection before x_
  // closes and takes the parent windows with it.
  testing::X11TestDisplay x_;
};

// The parent comes from a function because an XID exists only at run time, while the table is
// constexpr.
struct BadParent {
  const char* name;
  Window (*parent)(const testing::X11TestDisplay& x);
};

constexpr std::array kBadParents = {
    BadParent{"no window", [](const testing::X11TestDisplay&) -> Window { return None; }},
    BadParent{"a destroyed window",
              [](const testing::X11TestDisplay& x) { return x.dead_window(); }},
    BadParent{"a pixmap",
              [](const testing::X11TestDisplay& x) -> Window {
                // A pixmap has an XID but is no window, so create must refuse it as well.
                return XCreatePixmap(x.get(), DefaultRootWindow(x.get()), 4, 4, 24);
              }},
};

TEST_F(X11WindowTest, BadParentGivesAnErrorValue) {
  for (const BadParent& row : kBadParents) {
    SCOPED_TRACE(row.name);
    // Reset for each row, so a message left by an earlier row cannot satisfy the checks.
    const char* error = nullptr;
    const auto window = X11Window::create(row.parent(x_), {320, 200}, &error);
    EXPECT_EQ(window, nullptr);
    // EXPECT_STRNE alone would let null pass, since gtest counts null as different from an empty
    // string.
    ASSERT_NE(error, nullptr);
    EXPECT_STRNE(error, "");
  }
}

TEST_F(X11WindowTest, IsAnUnmappedChildOfTheParentSizedAsAsked) {
  // make_window syncs, so the server knows the parent before the other connection names it.
  const Window parent = x_.make_window(0, 0, 400, 300);
  const char* error = nullptr;
  const auto window = X11Window::create(parent, {320, 200}, &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_NE(window->display(), x_.get()) << "the window needs a connection of its own";

  const XWindowAttributes got = attributes(*window);
  EXPECT_EQ(got.x, 0);
  EXPECT_EQ(got.y, 0);
  EXPECT_EQ(got.width, 320);
  EXPECT_EQ(got.height, 200);
  EXPECT_EQ(got.border_width, 0);
  EXPECT_EQ(got.map_state, IsUnmapped);
  EXPECT_EQ(window->size(), (EditorSize{320, 200}));

  Window root = None;
  Window tree_parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  // The window must be the parent's only child. attributes() above has already synced the window's
  // connection, so the list is current.
  ASSERT_NE(XQueryTree(x_.get(), parent, &root, &tree_parent, &children, &count), 0);
  const std::vector<Window> listed(children, children + count);
  if (children != nullptr) XFree(children);
  EXPECT_EQ(listed, std::vector<Window>{window->window()});
}

// Each step starts from the state the previous one left, so the order of the rows matters.
struct ShowStep {
  const char* name;
  bool (X11Window::*act)();  // null: as created
  int map_state;
  long xembed_flags;
};

// IsViewable requires mapped ancestors as well, which holds because make_window maps the parent.
// Showing a window that is already mapped must still succeed and change nothing.
constexpr std::array kShowSteps = {
    ShowStep{"created", nullptr, IsUnmapped, 0},
    ShowStep{"shown", &X11Window::show, IsViewable, 1},
    ShowStep{"hidden", &X11Window::hide, IsUnmapped, 0},
    ShowStep{"shown again", &X11Window::show, IsViewable, 1},
    ShowStep{"shown twice", &X11Window::show, IsViewable, 1},
};

TEST_F(X11WindowTest, ShowAndHideMapAndTellEmbedders) {
  const auto window = X11Window::create(x_.make_window(0, 0, 400, 300), {320, 200}, nullptr);
  ASSERT_NE(window, nullptr);
  for (const ShowStep& step : kShowSteps) {
    SCOPED_TRACE(step.name);
    if (step.act != nullptr) {
      // unique_ptr has no ->* operator, so the window is dereferenced first.
      EXPECT_TRUE(((*window).*step.act)());
    }
    EXPECT_EQ(attributes(*window).map_state, step.map_state);
    EXPECT_EQ(xembed_flags(*window), step.xembed_flags);
  }
}

struct Resize {
  const char* name;
  EditorSize asked;
  EditorSize got;
};

// X clips a child to its parent but does not limit its size, so 520x380 in a 400x300 parent must
// be kept. A zero side becomes 1.
constexpr std::array kResizes = {
    Resize{"larger than the parent", {520, 380}, {520, 380}},
    Resize{"smaller", {240, 120}, {240, 120}},
    Resize{"empty", {0, 0}, {1, 1}},
    Resize{"one side empty", {200, 0}, {200, 1}},
};

TEST_F(X11WindowTest, ResizeReachesTheServer) {
  const auto window = X11Window::create(x_.make_window(0, 0, 400, 300), {320, 200}, nullptr);
  ASSERT_NE(window, nullptr);
  window->show();
  for (const Resize& row : kResizes) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(window->resize(row.asked));
    // The size is checked twice: as the window remembers it, and below as the server reports it.
    EXPECT_EQ(window->size(), row.got);
    const XWindowAttributes got = attributes(*window);
    EXPECT_EQ(static_cast<std::uint32_t>(got.width), row.got.width);
    EXPECT_EQ(static_cast<std::uint32_t>(got.height), row.got.height);
  }
}

// Creation has its own path for the size, apart from resize, and X refuses a window with a zero
// side.
TEST_F(X11WindowTest, CreatedEmptyIsOnePixel) {
  const auto window = X11Window::create(x_.make_window(0, 0, 400, 300), {0, 0}, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(attributes(*window).width, 1);
  EXPECT_EQ(window->size(), (EditorSize{1, 1}));
}

TEST_F(X11WindowTest, FdWakesForNewEventsAndNextEventDrains) {
  const auto window = X11Window::create(x_.make_window(0, 0, 400, 300), {320, 200}, nullptr);
  ASSERT_NE(window, nullptr);
  window->show();
  XEvent event{};
  // Empties the queue of what show() caused. Events Xlib has already read no longer make the
  // descriptor readable, so the poll below must wait for something new.
  while (window->next_event(event)) {
  }

  // The coordinates are the root's. Parent and child both start at (0, 0) without borders, so (50,
  // 60) falls inside the 320x200 window.
  XTestFakeMotionEvent(x_.get(), DefaultScreen(x_.get()), 50, 60, CurrentTime);
  XSync(x_.get(), False);
  pollfd wake{window->fd(), POLLIN, 0};
  // Ten seconds is only the upper bound: poll returns as soon as the descriptor is readable.
  ASSERT_EQ(poll(&wake, 1, 10000), 1) << "no wake-up for a pointer motion";

  // Other events, such as an EnterNotify, may arrive with the motion, so the loop reads them all
  // and remembers whether one was a motion.
  bool moved = false;
  while (window->next_event(event)) moved = moved || event.type == MotionNotify;
  EXPECT_TRUE(moved);
  EXPECT_FALSE(window->next_event(event));
}

TEST_F(X11WindowTest, SurvivesTheHostDestroyingItsWindowFirst) {
  const Window parent = x_.make_window(0, 0, 400, 300);
  auto window = X11Window::create(parent, {320, 200}, nullptr);
  ASSERT_NE(window, nullptr);
  // Destroying the parent destroys the child too. The sync makes sure this has happened before the
  // window's own connection sends its next request.
  XDestroyWindow(x_.get(), parent);
  XSync(x_.get(), False);

  // Each call now names a dead XID and must return false, where Xlib's default handler would end
  // the process.
  EXPECT_FALSE(window->show());
  EXPECT_FALSE(window->resize({100, 100}));
  EXPECT_FALSE(window->hide());
  window.reset();  // destroys a window that is gone
}

}  // namespace
}  // namespace fw
