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
  void SetUp() override {
    ASSERT_NE(x_.get(), nullptr) << "no X display";
    parent_ = x_.make_window(kParentX, kParentY, kSize.width, kSize.height);
    const char* error = "";
    window_ = X11Window::create(parent_, kSize, &error);
    ASSERT_NE(window_, nullptr) << error;
    ASSERT_TRUE(window_->show());
    imgui_ = ImGui::CreateContext();
    platform_ = std::make_unique<ImGuiX11Platform>(window_->display(), window_->window());
    platform_->install(io());
    move(10, 10);
    frame();
  }

  void TearDown() override {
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
    XSync(x_.get(), False);
    XSync(window_->display(), False);
    XEvent event{};
    while (window_->next_event(event)) platform_->handle(event);
  }

  ImGuiIO& frame() {
    drain();
    platform_->new_frame(io(), ImVec2(300, 200), 1.0f / 60.0f);
    return io();
  }

  // Public for the rows of input tables.
 public:
  void move(int x, int y) {
    XTestFakeMotionEvent(x_.get(), DefaultScreen(x_.get()), kParentX + x, kParentY + y,
                         CurrentTime);
  }
  void button(unsigned int x_button, bool down) {
    XTestFakeButtonEvent(x_.get(), x_button, down ? True : False, CurrentTime);
  }
  void key(KeySym sym, bool down) {
    XTestFakeKeyEvent(x_.get(), XKeysymToKeycode(x_.get(), sym), down ? True : False, CurrentTime);
  }

 protected:
  testing::X11TestDisplay x_;
  Window parent_ = None;
  std::unique_ptr<X11Window> window_;
  ImGuiContext* imgui_ = nullptr;
  std::unique_ptr<ImGuiX11Platform> platform_;
};

TEST_F(ImGuiX11PlatformTest, InstallsTheKeyMapAndCursorSupport) {
  EXPECT_EQ(io().KeyMap[ImGuiKey_LeftArrow], key_index(XK_Left));
  EXPECT_NE(io().BackendFlags & ImGuiBackendFlags_HasMouseCursors, 0);
  EXPECT_NE(io().BackendPlatformName, nullptr);
}

struct Point {
  int x, y;
};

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
  EXPECT_EQ(frame().MousePos.x, -FLT_MAX);
  move(20, 50);
  EXPECT_EQ(frame().MousePos.x, 20.0f);
}

TEST_F(ImGuiX11PlatformTest, LeavingWhileAButtonIsHeldKeepsTheDragPosition) {
  button(1, true);
  frame();
  move(-20, 50);
  EXPECT_EQ(frame().MousePos.x, -20.0f);
  button(1, false);
  frame();
}

// A frame that comes late must not move a press: a click that lands where the pointer went
// next would hit another control, or miss the resize grip it was meant for.
TEST_F(ImGuiX11PlatformTest, APressShowsWhereItWasMadeThoughThePointerMovedBeforeTheFrame) {
  move(30, 40);
  frame();
  button(1, true);
  move(150, 120);
  button(1, false);
  const ImGuiIO& pressed = frame();
  EXPECT_TRUE(pressed.MouseDown[0]);
  EXPECT_EQ(pressed.MousePos.x, 30.0f);
  EXPECT_EQ(pressed.MousePos.y, 40.0f);
  const ImGuiIO& released = frame();
  EXPECT_FALSE(released.MouseDown[0]);
  EXPECT_EQ(released.MousePos.x, 150.0f);
  EXPECT_EQ(released.MousePos.y, 120.0f);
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

constexpr std::array<ButtonRow, 3> kButtons = {{{1, 0}, {3, 1}, {2, 2}}};

TEST_F(ImGuiX11PlatformTest, EachButtonIsDownWhileHeld) {
  for (const ButtonRow& row : kButtons) {
    SCOPED_TRACE(::testing::Message() << "X button " << row.x_button);
    button(row.x_button, true);
    const ImGuiIO& pressed = frame();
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

constexpr std::array<WheelRow, 4> kWheel = {{{4, 1, 0}, {5, -1, 0}, {6, 0, 1}, {7, 0, -1}}};

TEST_F(ImGuiX11PlatformTest, WheelStepsLastOneFrame) {
  for (const WheelRow& row : kWheel) {
    SCOPED_TRACE(::testing::Message() << "X button " << row.x_button);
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
    EXPECT_FALSE(row.shown(frame())) << "a second press must be a new edge";
    EXPECT_TRUE(row.shown(frame()));
    row.press(*this, false);
    EXPECT_FALSE(row.shown(frame()));
  }
}

struct Modifier {
  const char* name;
  KeySym sym;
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
    io().InputQueueCharacters.resize(0);
    if (row.modifier != NoSymbol) key(row.modifier, true);
    key(row.sym, true);
    const ImGuiIO& down = frame();
    EXPECT_TRUE(down.KeysDown[*slot]);
    const std::string text(down.InputQueueCharacters.begin(), down.InputQueueCharacters.end());
    EXPECT_EQ(text, row.text);
    key(row.sym, false);
    if (row.modifier != NoSymbol) key(row.modifier, false);
    EXPECT_FALSE(frame().KeysDown[*slot]);
  }
}

TEST_F(ImGuiX11PlatformTest, AClickTakesTheKeyboardFocus) {
  XSetInputFocus(x_.get(), parent_, RevertToParent, CurrentTime);
  XSync(x_.get(), False);
  button(1, true);
  button(1, false);
  frame();
  Window focus = None;
  int revert = 0;
  XGetInputFocus(x_.get(), &focus, &revert);
  EXPECT_EQ(focus, window_->window());
}

TEST_F(ImGuiX11PlatformTest, LosingTheFocusReleasesHeldKeys) {
  button(1, true);  // takes the focus
  button(1, false);
  key(XK_Shift_L, true);
  key(XK_Left, true);
  const int left = io().KeyMap[ImGuiKey_LeftArrow];
  ASSERT_TRUE(frame().KeysDown[left]);
  ASSERT_TRUE(io().KeyShift);

  XSetInputFocus(x_.get(), parent_, RevertToParent, CurrentTime);
  const ImGuiIO& lost = frame();
  EXPECT_FALSE(lost.KeysDown[left]);
  EXPECT_FALSE(lost.KeyShift);
  key(XK_Left, false);
  key(XK_Shift_L, false);
  frame();
}

TEST_F(ImGuiX11PlatformTest, TimeStepIsAlwaysPositive) {
  constexpr std::array<float, 4> kSteps = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                           0.04f};
  for (const float step : kSteps) {
    SCOPED_TRACE(step);
    platform_->new_frame(io(), ImVec2(300, 200), step);
    EXPECT_GT(io().DeltaTime, 0.0f);
    if (step > 0) {
      EXPECT_EQ(io().DeltaTime, step);
    }
    EXPECT_EQ(io().DisplaySize.x, 300.0f);
  }
}

// The cursor the server shows now, as ARGB pixels.
std::vector<unsigned long> shown_cursor(Display* display) {
  std::vector<unsigned long> pixels;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    pixels.assign(image->pixels, image->pixels + image->width * image->height);
    XFree(image);
  }
  return pixels;
}

bool any_opaque(const std::vector<unsigned long>& argb) {
  for (const unsigned long pixel : argb) {
    if ((pixel >> 24) != 0) return true;
  }
  return false;
}

TEST_F(ImGuiX11PlatformTest, EachCursorShowsAShapeOfItsOwn) {
  move(50, 50);
  frame();
  std::vector<std::vector<unsigned long>> seen;
  for (ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow; cursor < ImGuiMouseCursor_COUNT;
       ++cursor) {
    SCOPED_TRACE(cursor);
    platform_->update_cursor(cursor);
    const std::vector<unsigned long> shown = shown_cursor(x_.get());
    EXPECT_TRUE(any_opaque(shown));
    EXPECT_EQ(std::find(seen.begin(), seen.end(), shown), seen.end());
    seen.push_back(shown);
  }
  platform_->update_cursor(ImGuiMouseCursor_None);
  const std::vector<unsigned long> hidden = shown_cursor(x_.get());
  EXPECT_FALSE(hidden.empty());
  EXPECT_FALSE(any_opaque(hidden));
}

}  // namespace
}  // namespace fw
