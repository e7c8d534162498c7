#include "framework/editor/imgui_x11_platform.h"

#include "framework/editor/key_map.h"
#include "framework/editor/x11_errors.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <cmath>

namespace fw {
namespace {

static_assert(ImGuiMouseCursor_COUNT == 9, "one X cursor shape per ImGui 1.86 cursor");
constexpr std::array<unsigned int, ImGuiMouseCursor_COUNT> kCursorShapes = {
    XC_left_ptr,             // Arrow
    XC_xterm,                // TextInput
    XC_fleur,                // ResizeAll
    XC_sb_v_double_arrow,    // ResizeNS
    XC_sb_h_double_arrow,    // ResizeEW
    XC_bottom_left_corner,   // ResizeNESW
    XC_bottom_right_corner,  // ResizeNWSE
    XC_hand2,                // Hand
    XC_X_cursor,             // NotAllowed
};

// NewFrame asserts a positive time step; two frames in one clock tick must still pass.
constexpr float kShortestStep = 1e-4f;

int imgui_button(unsigned int x_button) {
  switch (x_button) {
    case Button1:
      return 0;
    case Button3:
      return 1;
    case Button2:
      return 2;
    default:
      return -1;
  }
}

// The keypad's navigation keys (NumLock off) act as their main-block twins: KP_Home..KP_Begin
// mirror Home..Begin in order.
KeySym without_keypad(KeySym sym) {
  if (sym >= XK_KP_Home && sym <= XK_KP_Begin) return sym - XK_KP_Home + XK_Home;
  if (sym == XK_KP_Insert) return XK_Insert;
  if (sym == XK_KP_Delete) return XK_Delete;
  return sym;
}

// The key's own modifier bit: an event's state is the state before the event.
unsigned int modifier_mask(KeySym sym) {
  switch (sym) {
    case XK_Shift_L:
    case XK_Shift_R:
      return ShiftMask;
    case XK_Control_L:
    case XK_Control_R:
      return ControlMask;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
      return Mod1Mask;
    case XK_Super_L:
    case XK_Super_R:
      return Mod4Mask;
    default:
      return 0;
  }
}

bool is_printable_latin1(unsigned char c) {
  return (c >= 0x20 && c < 0x7F) || c >= 0xA0;
}

Cursor invisible_cursor(Display* display, Window window) {
  const char empty = 0;
  const Pixmap blank = XCreateBitmapFromData(display, window, &empty, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
  XFreePixmap(display, blank);
  return cursor;
}

}  // namespace

bool ImGuiX11Platform::Latch::set(bool down) {
  const bool edge = down != held;
  if (down && !held) pressed = true;
  if (!down && held) released = true;
  held = down;
  return edge;
}

bool ImGuiX11Platform::Latch::next_frame() {
  if (shown && pressed && released) {
    // Released and pressed again since the last frame: one frame up, the press kept for the next.
    shown = false;
    released = false;
    return shown;
  }
  shown = held || pressed;
  pressed = false;
  released = false;
  return shown;
}

ImGuiX11Platform::ImGuiX11Platform(Display* display, Window window)
    : display_(display), window_(window) {
  slot_of_keycode_.fill(-1);
}

ImGuiX11Platform::~ImGuiX11Platform() {
  for (const Cursor cursor : cursors_) {
    if (cursor != 0) XFreeCursor(display_, cursor);
  }
}

void ImGuiX11Platform::install(ImGuiIO& io) {
  install_key_map(io);
  io.BackendPlatformName = "fw_x11";
  io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
}

void ImGuiX11Platform::shutdown(ImGuiIO& io) {
  io.BackendPlatformName = nullptr;
  io.BackendFlags &= ~ImGuiBackendFlags_HasMouseCursors;
}

bool ImGuiX11Platform::handle(const XEvent& event) {
  switch (event.type) {
    case MotionNotify:
      pointer_ = ImVec2(static_cast<float>(event.xmotion.x), static_cast<float>(event.xmotion.y));
      set_modifiers(event.xmotion.state);
      return true;
    case EnterNotify:
      pointer_ =
          ImVec2(static_cast<float>(event.xcrossing.x), static_cast<float>(event.xcrossing.y));
      return true;
    case LeaveNotify:
      // While a button is held the pointer stays ours (implicit grab) and motion goes on.
      for (const Latch& button : buttons_) {
        if (button.held) return true;
      }
      pointer_ = ImVec2(-FLT_MAX, -FLT_MAX);
      return true;
    case ButtonPress:
      handle_button(event.xbutton, true);
      return true;
    case ButtonRelease:
      handle_button(event.xbutton, false);
      return true;
    case KeyPress:
      handle_key(event.xkey, true);
      return true;
    case KeyRelease:
      handle_key(event.xkey, false);
      return true;
    case FocusOut:
      // The releases of keys held now will go to another window.
      release_keys();
      return true;
    default:
      return false;
  }
}

void ImGuiX11Platform::handle_button(const XButtonEvent& event, bool down) {
  pointer_ = ImVec2(static_cast<float>(event.x), static_cast<float>(event.y));
  set_modifiers(event.state);
  if (down) {
    XErrorTrap trap(display_);  // the window may be unmapped by now: BadMatch
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  }
  if (const int index = imgui_button(event.button); index >= 0) {
    if (buttons_[static_cast<std::size_t>(index)].set(down)) {
      std::optional<ImVec2>& at = down ? press_at_ : release_at_;
      if (!at) at = pointer_;
    }
    return;
  }
  if (!down) return;  // a wheel step is a press and a release
  switch (event.button) {
    case Button4:
      wheel_ += 1;
      break;
    case Button5:
      wheel_ -= 1;
      break;
    case 6:
      wheel_h_ += 1;
      break;
    case 7:
      wheel_h_ -= 1;
      break;
    default:
      break;
  }
}

void ImGuiX11Platform::handle_key(const XKeyEvent& event, bool down) {
  XKeyEvent copy = event;  // Xlib's lookups take a non-const event
  char text[32];
  KeySym typed = NoSymbol;
  const int length = XLookupString(&copy, text, sizeof text, &typed, nullptr);

  // The keypad follows NumLock (KP_7 or KP_Home); every other key its unshifted, lower-case sym.
  KeySym sym = IsKeypadKey(typed) ? typed : XLookupKeysym(&copy, 0);
  KeySym upper = NoSymbol;
  XConvertCase(sym, &sym, &upper);
  sym = without_keypad(sym);

  int& slot = slot_of_keycode_[event.keycode & 0xFF];
  if (down) {
    slot = key_index(static_cast<std::uint32_t>(sym)).value_or(-1);
    if (slot >= 0) keys_[static_cast<std::size_t>(slot)].set(true);
  } else if (slot >= 0) {
    keys_[static_cast<std::size_t>(slot)].set(false);
    slot = -1;
  }

  const unsigned int mask = modifier_mask(sym);
  set_modifiers(down ? (event.state | mask) : (event.state & ~mask));

  if (!down) return;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (is_printable_latin1(c)) typed_.push_back(c);
  }
}

void ImGuiX11Platform::set_modifiers(unsigned int state) {
  modifiers_[kShift].set((state & ShiftMask) != 0);
  modifiers_[kCtrl].set((state & ControlMask) != 0);
  modifiers_[kAlt].set((state & Mod1Mask) != 0);
  modifiers_[kSuper].set((state & Mod4Mask) != 0);
}

void ImGuiX11Platform::release_keys() {
  for (Latch& key : keys_) key.set(false);
  for (Latch& modifier : modifiers_) modifier.set(false);
  slot_of_keycode_.fill(-1);
}

void ImGuiX11Platform::new_frame(ImGuiIO& io, ImVec2 display_size, float delta_seconds) {
  io.DisplaySize = display_size;
  io.DeltaTime =
      delta_seconds > kShortestStep && std::isfinite(delta_seconds) ? delta_seconds : kShortestStep;
  bool shows_press = false;
  bool shows_release = false;
  for (int i = 0; i < kButtons; ++i) {
    Latch& button = buttons_[static_cast<std::size_t>(i)];
    const bool was_down = button.shown;
    io.MouseDown[i] = button.next_frame();
    shows_press |= io.MouseDown[i] && !was_down;
    shows_release |= !io.MouseDown[i] && was_down;
  }
  io.MousePos = shows_press && press_at_       ? *press_at_
                : shows_release && release_at_ ? *release_at_
                                               : pointer_;
  if (shows_press) press_at_.reset();
  if (shows_release) release_at_.reset();
  io.MouseWheel = wheel_;
  io.MouseWheelH = wheel_h_;
  wheel_ = 0;
  wheel_h_ = 0;
  for (int i = 0; i < kKeys; ++i) io.KeysDown[i] = keys_[static_cast<std::size_t>(i)].next_frame();
  io.KeyShift = modifiers_[kShift].next_frame();
  io.KeyCtrl = modifiers_[kCtrl].next_frame();
  io.KeyAlt = modifiers_[kAlt].next_frame();
  io.KeySuper = modifiers_[kSuper].next_frame();
  for (const ImWchar c : typed_) io.AddInputCharacter(c);
  typed_.clear();
}

Cursor ImGuiX11Platform::cursor_for(ImGuiMouseCursor cursor) {
  Cursor& made = cursors_[static_cast<std::size_t>(cursor + 1)];
  if (made == 0) {
    made = cursor == ImGuiMouseCursor_None
               ? invisible_cursor(display_, window_)
               : XCreateFontCursor(display_, kCursorShapes[static_cast<std::size_t>(cursor)]);
  }
  return made;
}

void ImGuiX11Platform::update_cursor(ImGuiMouseCursor cursor) {
  if (cursor < ImGuiMouseCursor_None || cursor >= ImGuiMouseCursor_COUNT) {
    cursor = ImGuiMouseCursor_Arrow;
  }
  if (cursor == cursor_shown_) return;
  cursor_shown_ = cursor;
  XErrorTrap trap(display_);  // the window may be gone
  XDefineCursor(display_, window_, cursor_for(cursor));
}

}  // namespace fw
