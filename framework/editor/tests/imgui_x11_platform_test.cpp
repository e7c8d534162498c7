// gtest first: X11 headers define None, which gtest uses as a name.
#include <gtest/gtest.h>

#include "framework/editor/imgui_x11_platform.h"

#include <imgui.h>

#include "framework/editor/key_map.h"
#include "framework/editor/tests/x11_test_display.h"
#include "framework/editor/x11_window.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {
namespace {

// The parent sits away from the root's corner, so positions must be window-relative.
constexpr int kParentX = 100;
constexpr int kParentY = 50;
constexpr EditorSize kSize{300, 200};

// The user's pointer and keyboard are faked with XTEST on the test's connection; the window's
// events are then read from its own connection, as the editor does.
class ImGuiX11PlatformTest : public ::testing::Test {
 protected:
  // The test's connection x_ plays both host and user: it makes the parent window and fakes the
  // input. A failed ASSERT here skips the test body, but gtest still calls TearDown, so that must
  // cope with members that were not set yet.
  void SetUp() override {
    ASSERT_NE(x_.get(), nullptr) << "no X display";
    parent_ = x_.make_window(kParentX, kParentY, kSize.width, kSize.height);
    const char* error = "";
    window_ = X11Window::create(parent_, kSize, &error);
    ASSERT_NE(window_, nullptr) << error;
    ASSERT_TRUE(window_->show());
    imgui_ = ImGui::CreateContext();
    platform_ = std::make_unique<ImGuiX11Platform>(window_->display(), window_->window(), parent_);
    platform_->install(io());
    // Keys go to the window under the pointer, as when a host's window has the focus.
    XSetInputFocus(x_.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    // Selecting key events on the parent lets host_keys read what reaches the host's window.
    XSelectInput(x_.get(), parent_, KeyPressMask | KeyReleaseMask);
    // The pointer has to be over the window, because with the focus on PointerRoot the keys go
    // where the pointer is. The frame then takes this first motion, so a test starts with it
    // already shown.
    move(10, 10);
    frame();
  }

  void TearDown() override {
    // The order matters: shutdown needs the io of a live context, and the platform uses the
    // display connection that belongs to window_, so it goes before the window.
    if (platform_ != nullptr) platform_->shutdown(io());
    if (imgui_ != nullptr) ImGui::DestroyContext(imgui_);
    platform_.reset();
    window_.reset();
    // Give the keyboard back to whatever window is under the pointer, for the next test.
    XSetInputFocus(x_.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x_.get(), False);
  }

  ImGuiIO& io() { return ImGui::GetIO(); }

  // Every event the faked input caused, through the platform.
  void drain() {
    // The first sync makes the server carry out the faked input, the second brings the events it
    // caused into the window's own queue. Without both, next_event could find nothing while the
    // input is still on its way.
    XSync(x_.get(), False);
    XSync(window_->display(), False);
    XEvent event{};
    while (window_->next_event(event)) platform_->handle(event);
  }

  // One frame, with what the page took in the frame before.
  ImGuiIO& frame(KeyFocus keys = KeyFocus::Text, float scale = 1) {
    drain();
    platform_->new_frame(io(), ImVec2(300, 200), scale, 1.0f / 60.0f, keys);
    // This is the context's own io, not a copy. A reference kept from an earlier frame shows the
    // values of the latest one, so tests must check it before they call frame again.
    return io();
  }

  // Frames until the queue is empty; the text typed meanwhile.
  std::string frames(KeyFocus keys = KeyFocus::Text) {
    // Drops characters left from earlier frames, so the result holds only what is typed from here
    // on.
    io().InputQueueCharacters.resize(0);
    frame(keys);
    // Queued input may need several frames, since a press and its release are shown in separate
    // ones. The bound of 20 ends the loop if the queue does not empty.
    for (int i = 0; i < 20 && platform_->input_waiting(); ++i) frame(keys);
    // Each ImWchar is narrowed to a char, which is enough for the ASCII text the tables expect.
    return std::string(io().InputQueueCharacters.begin(), io().InputQueueCharacters.end());
  }

  struct HostKeyEvent {
    bool down;
    unsigned int keycode;
    unsigned int state;
  };
  // The key events the host's window got since the last call.
  std::vector<HostKeyEvent> host_keys() {
    // The sync fetches what the server has sent so far. XCheckWindowEvent does not block and takes
    // each match out of the queue, so a call also clears the way for the next row of a table.
    XSync(x_.get(), False);
    std::vector<HostKeyEvent> out;
    XEvent event{};
    while (XCheckWindowEvent(x_.get(), parent_, KeyPressMask | KeyReleaseMask, &event)) {
      out.push_back({event.type == KeyPress, event.xkey.keycode, event.xkey.state});
    }
    return out;
  }

  // The result need not be a real window: PointerRoot comes back as that special value, and the
  // focus rows compare against it.
  Window focus() const {
    Window window = None;
    int revert = 0;
    XGetInputFocus(x_.get(), &window, &revert);
    return window;
  }

  // Public for the rows of input tables.
 public:
  // Takes coordinates relative to the parent and fakes them on the root: move(30, 40) goes to 130,
  // 90. move(-20, 50) goes to 80, 100, outside the window but still on the screen, so kParentX
  // must stay above 20.
  void move(int x, int y) {
    XTestFakeMotionEvent(x_.get(), DefaultScreen(x_.get()), kParentX + x, kParentY + y,
                         CurrentTime);
  }
  void button(unsigned int x_button, bool down) {
    XTestFakeButtonEvent(x_.get(), x_button, down ? True : False, CurrentTime);
  }
  void key(KeySym sym, bool down) {
    XTestFakeKeyEvent(x_.get(), code(sym), down ? True : False, CurrentTime);
  }
  // XTEST takes keycodes, so the keysym is looked up in the server's keyboard mapping. The result
  // names a physical key and carries no modifier; a shifted character needs its Shift pressed
  // separately.
  unsigned int code(KeySym sym) const { return XKeysymToKeycode(x_.get(), sym); }

 protected:
  // Declared first and so destroyed last: the test's connection outlives the window and the
  // platform.
  testing::X11TestDisplay x_;
  Window parent_ = None;
  std::unique_ptr<X11Window> window_;
  ImGuiContext* imgui_ = nullptr;
  std::unique_ptr<ImGuiX11Platform> platform_;
};

TEST_F(ImGuiX11PlatformTest, InstallsTheKeyMapAndCursorSupport) {
  // Compares an int with an optional, so an empty result from key_index fails here too.
  EXPECT_EQ(io().KeyMap[ImGuiKey_LeftArrow], key_index(XK_Left));
  EXPECT_NE(io().BackendFlags & ImGuiBackendFlags_HasMouseCursors, 0);
  EXPECT_NE(io().BackendPlatformName, nullptr);
}

struct Point {
  int x, y;
};

// 0, 0 and 299, 199 are the first and last pixels of the 300 by 200 window.
constexpr std::array<Point, 4> kPoints = {{{30, 40}, {0, 0}, {299, 199}, {150, 3}}};

TEST_F(ImGuiX11PlatformTest, PointerPositionIsWindowRelative) {
  for (const Point& p : kPoints) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
    move(p.x, p.y);
    const ImGuiIO& got = frame();
    EXPECT_EQ(got.MousePos.x, static_cast<float>(p.x));
    EXPECT_EQ(got.MousePos.y, static_cast<float>(p.y));
  }
}

TEST_F(ImGuiX11PlatformTest, LeavingTheWindowLeavesNoPosition) {
  move(-20, 50);
  // -FLT_MAX is ImGui's value for a mouse position that is not available.
  EXPECT_EQ(frame().MousePos.x, -FLT_MAX);
  move(20, 50);
  EXPECT_EQ(frame().MousePos.x, 20.0f);
}

TEST_F(ImGuiX11PlatformTest, LeavingWhileAButtonIsHeldKeepsTheDragPosition) {
  button(1, true);
  frame();
  move(-20, 50);
  // X grabs the pointer for a window while a button pressed in it is held, so motion outside still
  // arrives, with negative coordinates to the left of the window.
  EXPECT_EQ(frame().MousePos.x, -20.0f);
  button(1, false);
  frame();
}

// A frame that comes late must not move a press: a click that lands where the pointer went
// next would hit another control, or miss the resize grip it was meant for. The motion made
// while the button was held is shown held, then the release.
TEST_F(ImGuiX11PlatformTest, APressShowsWhereItWasMadeThoughThePointerMovedBeforeTheFrame) {
  move(30, 40);
  frame();
  button(1, true);
  move(150, 120);
  button(1, false);
  // Press, motion and release all wait by now, and each frame shows one stage: down at 30, 40,
  // then still down at 150, 120, then up at 150, 120. The checks on one stage come before the next
  // frame call, which changes the same io.
  const ImGuiIO& pressed = frame();
  EXPECT_TRUE(pressed.MouseDown[0]);
  EXPECT_EQ(pressed.MousePos.x, 30.0f);
  EXPECT_EQ(pressed.MousePos.y, 40.0f);
  const ImGuiIO& dragged = frame();
  EXPECT_TRUE(dragged.MouseDown[0]);
  EXPECT_EQ(dragged.MousePos.x, 150.0f);
  const ImGuiIO& released = frame();
  EXPECT_FALSE(released.MouseDown[0]);
  EXPECT_EQ(released.MousePos.x, 150.0f);
  EXPECT_EQ(released.MousePos.y, 120.0f);
}

TEST_F(ImGuiX11PlatformTest, PositionsAreDividedByThePageScale) {
  move(100, 50);
  // Physical 100, 50 at scale 2 is page position 50, 25.
  const ImGuiIO& got = frame(KeyFocus::Host, 2);
  EXPECT_EQ(got.MousePos.x, 50.0f);
  EXPECT_EQ(got.MousePos.y, 25.0f);
}

// A slow frame must not take a click off its button: the frame that shows the release shows it
// where it was made, and the motion after it comes with the next frame.
TEST_F(ImGuiX11PlatformTest, AReleaseShowsWhereItWasMadeThoughThePointerMovedBeforeTheFrame) {
  struct Row {
    const char* name;
    bool frame_while_held;  // a frame between the press and the release
  };
  const std::array<Row, 2> kRows = {{{"press shown, then release and move", true},
                                     {"press, release and move in one gap", false}}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    move(30, 40);
    frame();
    button(1, true);
    // With a frame in between, the press has been shown and the next frame can show the release.
    // Without one, press and release share a gap, so an extra frame shows the press first. Either
    // way the release stays at 30, 40 and the motion to 150, 120 waits one frame more.
    if (row.frame_while_held) {
      const ImGuiIO& held = frame();
      EXPECT_TRUE(held.MouseDown[0]);
    }
    button(1, false);
    move(150, 120);
    if (!row.frame_while_held) {
      const ImGuiIO& pressed = frame();
      EXPECT_TRUE(pressed.MouseDown[0]);
      EXPECT_EQ(pressed.MousePos.x, 30.0f);
    }
    const ImGuiIO& released = frame();
    EXPECT_FALSE(released.MouseDown[0]);
    EXPECT_EQ(released.MousePos.x, 30.0f);
    EXPECT_EQ(released.MousePos.y, 40.0f);
    const ImGuiIO& after = frame();
    EXPECT_EQ(after.MousePos.x, 150.0f);
    EXPECT_EQ(after.MousePos.y, 120.0f);
  }
}

struct ButtonRow {
  unsigned int x_button;
  int imgui_button;
};

// X counts left, middle, right as 1, 2, 3, while ImGui counts left, right, middle as 0, 1, 2;
// hence 3 goes with 1, and 2 with 2.
constexpr std::array<ButtonRow, 3> kButtons = {{{1, 0}, {3, 1}, {2, 2}}};

TEST_F(ImGuiX11PlatformTest, EachButtonIsDownWhileHeld) {
  for (const ButtonRow& row : kButtons) {
    SCOPED_TRACE(::testing::Message() << "X button " << row.x_button);
    button(row.x_button, true);
    const ImGuiIO& pressed = frame();
    // Looks at all five slots, so a button that also sets another one fails.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pressed.MouseDown[i], i == row.imgui_button) << i;
    EXPECT_EQ(frame().MouseDown[row.imgui_button], true) << "held";
    button(row.x_button, false);
    EXPECT_EQ(frame().MouseDown[row.imgui_button], false);
  }
}

struct WheelRow {
  unsigned int x_button;
  float wheel;
  float wheel_h;
};

// X reports the wheel as buttons: 4 is up, 5 down, 6 left and 7 right.
constexpr std::array<WheelRow, 4> kWheel = {{{4, 1, 0}, {5, -1, 0}, {6, 0, 1}, {7, 0, -1}}};

TEST_F(ImGuiX11PlatformTest, WheelStepsLastOneFrame) {
  for (const WheelRow& row : kWheel) {
    SCOPED_TRACE(::testing::Message() << "X button " << row.x_button);
    // Two steps in one gap must add up in one frame, so button 5 gives a MouseWheel of -2. Unlike
    // a tap on a real button, they must not be spread over frames or set MouseDown.
    for (int step = 0; step < 2; ++step) {
      button(row.x_button, true);
      button(row.x_button, false);
    }
    const ImGuiIO& stepped = frame();
    EXPECT_EQ(stepped.MouseWheel, 2 * row.wheel);
    EXPECT_EQ(stepped.MouseWheelH, 2 * row.wheel_h);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(stepped.MouseDown[i]) << i;
    const ImGuiIO& after = frame();
    EXPECT_EQ(after.MouseWheel, 0.0f);
    EXPECT_EQ(after.MouseWheelH, 0.0f);
  }
}

struct Tap {
  const char* name;
  // The lambdas of the table capture nothing and so convert to plain function pointers, which
  // keeps the table constexpr. They get the fixture as an argument and are not members of it,
  // which is why button and key are public.
  void (*press)(ImGuiX11PlatformTest& test, bool down);
  bool (*shown)(const ImGuiIO& io);
};

constexpr std::array kTaps = {
    Tap{"left button", [](ImGuiX11PlatformTest& t, bool down) { t.button(1, down); },
        [](const ImGuiIO& io) { return io.MouseDown[0]; }},
    Tap{"left arrow", [](ImGuiX11PlatformTest& t, bool down) { t.key(XK_Left, down); },
        [](const ImGuiIO& io) { return io.KeysDown[io.KeyMap[ImGuiKey_LeftArrow]]; }},
    Tap{"shift", [](ImGuiX11PlatformTest& t, bool down) { t.key(XK_Shift_L, down); },
        [](const ImGuiIO& io) { return io.KeyShift; }},
};

TEST_F(ImGuiX11PlatformTest, PressAndReleaseBetweenFramesShowsDownForOneFrame) {
  for (const Tap& row : kTaps) {
    SCOPED_TRACE(row.name);
    row.press(*this, true);
    row.press(*this, false);
    // At the time of this frame the button or key is already up again. Showing only the latest
    // state would lose the tap, so the press has to be shown first and the release one frame
    // later.
    EXPECT_TRUE(row.shown(frame()));
    EXPECT_FALSE(row.shown(frame()));
  }
}

TEST_F(ImGuiX11PlatformTest, ReleaseAndPressBetweenFramesShowsUpForOneFrame) {
  for (const Tap& row : kTaps) {
    SCOPED_TRACE(row.name);
    row.press(*this, true);
    EXPECT_TRUE(row.shown(frame()));
    row.press(*this, false);
    row.press(*this, true);
    // Down was shown before and the input is down again now. Without a frame that shows it up,
    // ImGui would see one long hold instead of two presses.
    EXPECT_FALSE(row.shown(frame())) << "a second press must be a new edge";
    EXPECT_TRUE(row.shown(frame()));
    row.press(*this, false);
    EXPECT_FALSE(row.shown(frame()));
  }
}

struct Modifier {
  const char* name;
  KeySym sym;
  // A pointer to member lets one loop read a different flag for each row.
  bool ImGuiIO::*field;
};

constexpr std::array kModifiers = {
    Modifier{"shift", XK_Shift_L, &ImGuiIO::KeyShift},
    Modifier{"right shift", XK_Shift_R, &ImGuiIO::KeyShift},
    Modifier{"control", XK_Control_L, &ImGuiIO::KeyCtrl},
    Modifier{"alt", XK_Alt_L, &ImGuiIO::KeyAlt},
    Modifier{"super", XK_Super_L, &ImGuiIO::KeySuper},
};

TEST_F(ImGuiX11PlatformTest, ModifiersFollowTheirKeys) {
  for (const Modifier& row : kModifiers) {
    SCOPED_TRACE(row.name);
    key(row.sym, true);
    const ImGuiIO& held = frame();
    EXPECT_TRUE(held.*row.field);
    // The bools add up as integers, so a sum of 1 means that no flag but the row's own is set.
    EXPECT_EQ(held.KeyShift + held.KeyCtrl + held.KeyAlt + held.KeySuper, 1);
    key(row.sym, false);
    EXPECT_FALSE(frame().*row.field);
  }
}

struct Typed {
  const char* name;
  KeySym sym;
  KeySym modifier;  // NoSymbol: none
  KeySym slot;      // the keysym whose io.KeysDown slot goes down
  const char* text;
};

// The slot belongs to the unshifted key: Shift with 7 types "&" but holds the slot of 7. Control
// with a must type nothing, although Xlib's key lookup yields a control character for it. These
// texts assume a layout with "&" above 7, as on a US keyboard.
constexpr std::array kTyped = {
    Typed{"seven", XK_7, NoSymbol, XK_7, "7"},
    Typed{"shifted seven", XK_7, XK_Shift_L, XK_7, "&"},
    Typed{"shifted a", XK_a, XK_Shift_L, XK_a, "A"},
    Typed{"control a", XK_a, XK_Control_L, XK_a, ""},
    Typed{"space", XK_space, NoSymbol, XK_space, " "},
    Typed{"left arrow", XK_Left, NoSymbol, XK_Left, ""},
    Typed{"keypad left, NumLock off", XK_KP_Left, NoSymbol, XK_Left, ""},
    Typed{"return", XK_Return, NoSymbol, XK_Return, ""},
    Typed{"backspace", XK_BackSpace, NoSymbol, XK_BackSpace, ""},
    Typed{"escape", XK_Escape, NoSymbol, XK_Escape, ""},
};

TEST_F(ImGuiX11PlatformTest, KeysSetTheirSlotAndTypeTheirText) {
  for (const Typed& row : kTyped) {
    SCOPED_TRACE(row.name);
    const std::optional<int> slot = key_index(static_cast<std::uint32_t>(row.slot));
    ASSERT_TRUE(slot.has_value());
    // The modifier goes down before the key and up after it, so both the press and the release of
    // the key happen under it.
    if (row.modifier != NoSymbol) key(row.modifier, true);
    key(row.sym, true);
    // The key is still held when frames returns, so its slot can be checked after the text.
    EXPECT_EQ(frames(), row.text);
    EXPECT_TRUE(io().KeysDown[*slot]);
    key(row.sym, false);
    if (row.modifier != NoSymbol) key(row.modifier, false);
    frames();
    EXPECT_FALSE(io().KeysDown[*slot]);
    EXPECT_TRUE(host_keys().empty()) << "a text field takes every key";
  }
}

TEST_F(ImGuiX11PlatformTest, AClickLeavesTheKeyboardFocusWhereItIs) {
  XSetInputFocus(x_.get(), parent_, RevertToParent, CurrentTime);
  button(1, true);
  button(1, false);
  frames(KeyFocus::Host);
  // Handling the click and following the focus are separate steps; with KeyFocus::Host neither may
  // move the focus away from the parent.
  platform_->follow_key_focus(KeyFocus::Host);
  EXPECT_EQ(focus(), parent_);
}

// Who had the focus before the page took keys, and who has it after.
enum class Holder { HostWindow, FollowsPointer, GoneWindow, Thief };  // FollowsPointer: PointerRoot

struct FocusRow {
  const char* name;
  Holder had;
  bool stolen;  // someone else took the focus while the page took keys
  Holder after;
};

constexpr std::array<FocusRow, 4> kFocusRows = {{
    {"back to the host's window", Holder::HostWindow, false, Holder::HostWindow},
    {"PointerRoot stays PointerRoot", Holder::FollowsPointer, false, Holder::FollowsPointer},
    {"a window gone meanwhile: the host's window", Holder::GoneWindow, false, Holder::HostWindow},
    {"taken meanwhile: left where it went", Holder::HostWindow, true, Holder::Thief},
}};

TEST_F(ImGuiX11PlatformTest, TheFocusIsHeldOnlyWhileThePageTakesKeys) {
  for (const KeyFocus taking : {KeyFocus::Arrows, KeyFocus::Text}) {
    for (const FocusRow& row : kFocusRows) {
      SCOPED_TRACE(::testing::Message() << row.name << (taking == KeyFocus::Text ? ", text" : ""));
      // Both windows are made for each row, and gone is destroyed in each, but that decides the
      // outcome only where it had the focus. They lie clear of the parent, which starts at 100,
      // 50.
      const Window gone = x_.make_window(0, 0, 20, 20);
      const Window thief = x_.make_window(30, 0, 20, 20);
      const auto window_of = [&](Holder h) -> Window {
        switch (h) {
          case Holder::HostWindow:
            return parent_;
          case Holder::FollowsPointer:
            return PointerRoot;
          case Holder::GoneWindow:
            return gone;
          case Holder::Thief:
            return thief;
        }
        return None;
      };
      XSetInputFocus(x_.get(), window_of(row.had), RevertToPointerRoot, CurrentTime);
      // The platform works on another connection, and the server keeps no order between two
      // connections. The sync makes sure the focus has changed before the platform asks for it.
      XSync(x_.get(), False);
      platform_->follow_key_focus(KeyFocus::Host);
      EXPECT_EQ(focus(), window_of(row.had)) << "the page took no keys yet";
      platform_->follow_key_focus(taking);
      EXPECT_EQ(focus(), window_->window());
      // The repeated call must change nothing. If it recorded the editor's own window as the
      // previous holder, the focus could not go back to the row's holder further down.
      platform_->follow_key_focus(taking);
      EXPECT_EQ(focus(), window_->window());
      XDestroyWindow(x_.get(), gone);
      if (row.stolen) XSetInputFocus(x_.get(), thief, RevertToPointerRoot, CurrentTime);
      XSync(x_.get(), False);
      platform_->follow_key_focus(KeyFocus::Host);
      EXPECT_EQ(focus(), window_of(row.after));
      XDestroyWindow(x_.get(), thief);
      XSetInputFocus(x_.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
      // Works off the events this row caused, so that none of them is still waiting when the next
      // row starts.
      frames(KeyFocus::Host);
    }
  }
}

TEST_F(ImGuiX11PlatformTest, AClickTakesTheFocusBackWhileThePageTakesKeys) {
  platform_->follow_key_focus(KeyFocus::Arrows);
  ASSERT_EQ(focus(), window_->window());
  XSetInputFocus(x_.get(), parent_, RevertToParent, CurrentTime);
  frames(KeyFocus::Arrows);
  // Wanting keys is not enough to take the focus again: the platform had it and lost it to a
  // window the user chose.
  platform_->follow_key_focus(KeyFocus::Arrows);
  EXPECT_EQ(focus(), parent_) << "no click yet: the user's choice stands";
  button(1, true);
  // The press has to go through the platform before follow_key_focus can act on it.
  frame(KeyFocus::Arrows);
  platform_->follow_key_focus(KeyFocus::Arrows);
  EXPECT_EQ(focus(), window_->window());
  button(1, false);
  frames(KeyFocus::Arrows);
  platform_->follow_key_focus(KeyFocus::Host);
  // The focus goes back to parent_, its holder at the click, and not to PointerRoot, which held it
  // before the first take.
  EXPECT_EQ(focus(), parent_);
}

// A key, the page's KeyFocus in the frame that takes its press and in the one that takes its
// release, and where it goes.
struct RouteRow {
  const char* name;
  KeySym sym;
  KeyFocus at_press;
  KeyFocus at_release;
  bool to_host;
};

// The press decides where a key goes, and its release follows it even if the page's KeyFocus has
// changed in between. In the last two rows a release routed by itself would leave one side with a
// press that does not end, and hand the other a release without a press. With Arrows, Space still
// belongs to the host.
constexpr std::array<RouteRow, 7> kRoutes = {{
    {"Space, no key taken", XK_space, KeyFocus::Host, KeyFocus::Host, true},
    {"Space, a knob", XK_space, KeyFocus::Arrows, KeyFocus::Arrows, true},
    {"Space, a field", XK_space, KeyFocus::Text, KeyFocus::Text, false},
    {"an arrow, a knob", XK_Left, KeyFocus::Arrows, KeyFocus::Arrows, false},
    {"Escape, no key taken", XK_Escape, KeyFocus::Host, KeyFocus::Host, true},
    {"an arrow whose release comes after the knob let go", XK_Left, KeyFocus::Arrows,
     KeyFocus::Host, false},
    {"an arrow pressed before the knob took keys", XK_Left, KeyFocus::Host, KeyFocus::Arrows, true},
}};

TEST_F(ImGuiX11PlatformTest, KeysThePageDoesNotTakeGoToTheHostsWindowInPairs) {
  for (const RouteRow& row : kRoutes) {
    SCOPED_TRACE(row.name);
    const std::optional<int> slot = key_index(static_cast<std::uint32_t>(row.sym));
    ASSERT_TRUE(slot.has_value());
    key(row.sym, true);
    frames(row.at_press);
    // A key sent on to the host must not show in the page's slots as well.
    EXPECT_EQ(io().KeysDown[*slot], !row.to_host);
    key(row.sym, false);
    frames(row.at_release);
    EXPECT_FALSE(io().KeysDown[*slot]);
    const std::vector<HostKeyEvent> got = host_keys();
    if (row.to_host) {
      // Fatal, because the lines below index the vector.
      ASSERT_EQ(got.size(), 2u);
      EXPECT_TRUE(got[0].down);
      EXPECT_FALSE(got[1].down);
      EXPECT_EQ(got[0].keycode, code(row.sym));
      EXPECT_EQ(got[1].keycode, code(row.sym));
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
}

TEST_F(ImGuiX11PlatformTest, AKeySentOnCarriesItsModifiers) {
  key(XK_Control_L, true);
  key(XK_z, true);
  key(XK_z, false);
  key(XK_Control_L, false);
  frames(KeyFocus::Arrows);
  const std::vector<HostKeyEvent> got = host_keys();
  // The order is Ctrl down, z down, z up, Ctrl up, so got[1] is the press of z and got[3] the
  // release of Ctrl. The modifier keys are sent on as events of their own, too.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1].keycode, code(XK_z));
  EXPECT_NE(got[1].state & ControlMask, 0u) << "Ctrl+Z reaches the host as Ctrl+Z";
  EXPECT_EQ(got[3].state & ControlMask, ControlMask) << "the state before the Ctrl release";
  EXPECT_FALSE(io().KeyCtrl);
}

TEST_F(ImGuiX11PlatformTest, AHostWindowDestroyedFirstIsNoError) {
  platform_->follow_key_focus(KeyFocus::Arrows);
  key(XK_space, true);
  key(XK_space, false);
  // Hands Space to the platform while both windows still exist, but runs no frame, so the key is
  // still queued when they are destroyed.
  drain();
  XDestroyWindow(x_.get(), parent_);  // ours goes with it
  XSync(x_.get(), False);
  frames(KeyFocus::Arrows);  // sends Space on to a window that is gone
  platform_->follow_key_focus(KeyFocus::Host);
  platform_->update_cursor(ImGuiMouseCursor_Hand);
  // Xlib's default error handler ends the process, so getting here is the check. The calls above
  // try a key event, a focus change and a cursor on windows that are gone.
  SUCCEED() << "no X error reached the process";
}

TEST_F(ImGuiX11PlatformTest, LosingTheFocusReleasesHeldKeys) {
  platform_->follow_key_focus(KeyFocus::Text);
  ASSERT_EQ(focus(), window_->window());
  key(XK_Shift_L, true);
  key(XK_Left, true);
  const int left = io().KeyMap[ImGuiKey_LeftArrow];
  frames();
  ASSERT_TRUE(io().KeysDown[left]);
  ASSERT_TRUE(io().KeyShift);

  // The keys are still physically held when the focus moves, so the platform has to let go of them
  // without having seen a release.
  XSetInputFocus(x_.get(), parent_, RevertToParent, CurrentTime);
  frames();
  EXPECT_FALSE(io().KeysDown[left]);
  EXPECT_FALSE(io().KeyShift);
  // With the focus on the parent and the pointer over the window inside it, X still delivers these
  // releases to that window. Their presses went to the page, so they must not be sent on to the
  // host.
  key(XK_Left, false);
  key(XK_Shift_L, false);
  frames();
  EXPECT_TRUE(host_keys().empty()) << "the releases of keys the page had are nobody's";
}

TEST_F(ImGuiX11PlatformTest, TimeStepIsAlwaysPositive) {
  constexpr std::array<float, 4> kSteps = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                           0.04f};
  for (const float step : kSteps) {
    SCOPED_TRACE(step);
    // ImGui asserts a positive DeltaTime, so zero, negative and NaN steps have to be replaced
    // before they reach it.
    platform_->new_frame(io(), ImVec2(300, 200), 1, step, KeyFocus::Host);
    EXPECT_GT(io().DeltaTime, 0.0f);
    // False for NaN as well, so only the step of 0.04 is required to come through unchanged.
    if (step > 0) {
      EXPECT_EQ(io().DeltaTime, step);
    }
    EXPECT_EQ(io().DisplaySize.x, 300.0f);
  }
}

// The cursor the server shows now, as ARGB pixels.
std::vector<unsigned long> shown_cursor(Display* display) {
  // The pixels are copied because XFree releases them together with the image. If the query fails,
  // the vector stays empty.
  std::vector<unsigned long> pixels;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    pixels.assign(image->pixels, image->pixels + image->width * image->height);
    XFree(image);
  }
  return pixels;
}

bool any_opaque(const std::vector<unsigned long>& argb) {
  for (const unsigned long pixel : argb) {
    // Alpha is the top byte of the 32-bit pixel, although each pixel is stored in an unsigned
    // long, which may be wider.
    if ((pixel >> 24) != 0) return true;
  }
  return false;
}

TEST_F(ImGuiX11PlatformTest, EachCursorShowsAShapeOfItsOwn) {
  // The server shows the cursor of the window under the pointer, so the pointer must be inside the
  // window for update_cursor to have a visible effect.
  move(50, 50);
  frame();
  std::vector<std::vector<unsigned long>> seen;
  // ImGuiMouseCursor_None lies below Arrow, so the loop covers the visible shapes and leaves None
  // to the check after it.
  for (ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow; cursor < ImGuiMouseCursor_COUNT;
       ++cursor) {
    SCOPED_TRACE(cursor);
    platform_->update_cursor(cursor);
    const std::vector<unsigned long> shown = shown_cursor(x_.get());
    EXPECT_TRUE(any_opaque(shown));
    // Compared with all the earlier shapes, so two cursors that share one picture fail.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), shown), seen.end());
    seen.push_back(shown);
  }
  platform_->update_cursor(ImGuiMouseCursor_None);
  const std::vector<unsigned long> hidden = shown_cursor(x_.get());
  // An empty vector would also count as not opaque, so this tells a transparent cursor from a
  // failed query.
  EXPECT_FALSE(hidden.empty());
  EXPECT_FALSE(any_opaque(hidden));
}

}  // namespace
}  // namespace fw
