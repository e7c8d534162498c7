#include "framework/editor/imgui_x11_platform.h"

#include "framework/editor/key_map.h"
#include "framework/editor/x11_errors.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <string_view>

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

// A key press types a character or two; more than this is a broken input method.
constexpr int kMostText = 8;
// The most queue entries one X event makes: modifiers, a move or a key, a button or text.
constexpr std::size_t kEntriesPerEvent = 2 + kMostText;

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

std::uint8_t modifiers_of(unsigned int state) {
  return static_cast<std::uint8_t>(
      ((state & ShiftMask) != 0 ? kModShift : 0) | ((state & ControlMask) != 0 ? kModCtrl : 0) |
      ((state & Mod1Mask) != 0 ? kModAlt : 0) | ((state & Mod4Mask) != 0 ? kModSuper : 0));
}

ImVec2 at(int x, int y) {
  return ImVec2(static_cast<float>(x), static_cast<float>(y));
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

ImGuiX11Platform::ImGuiX11Platform(Display* display, Window window, Window host)
    : display_(display), window_(window), host_(host), key_focus_(display, window, host) {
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

bool ImGuiX11Platform::has_room() const {
  return queue_.has_room(kEntriesPerEvent);
}

bool ImGuiX11Platform::handle(const XEvent& event) {
  switch (event.type) {
    case MotionNotify:
      set_modifiers(event.xmotion.state);
      queue_.move(at(event.xmotion.x, event.xmotion.y));
      return true;
    case EnterNotify:
      set_modifiers(event.xcrossing.state);
      queue_.move(at(event.xcrossing.x, event.xcrossing.y));
      return true;
    case LeaveNotify:
      // While a button is held the pointer stays ours (implicit grab) and motion goes on.
      if (buttons_held_ == 0) queue_.leave();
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
      // Taking the focus from PointerRoot reports it lost here too; otherwise the releases of
      // keys held now will go to another window.
      if (focus_is_ours()) return true;
      queue_.keys_lost();
      modifiers_ = 0;
      slot_of_keycode_.fill(-1);
      return true;
    default:
      return false;
  }
}

void ImGuiX11Platform::handle_button(const XButtonEvent& event, bool down) {
  set_modifiers(event.state);
  queue_.move(at(event.x, event.y));  // where it happened, though the pointer moved on since
  if (const int index = imgui_button(event.button); index >= 0) {
    const unsigned bit = 1u << index;
    buttons_held_ = down ? buttons_held_ | bit : buttons_held_ & ~bit;
    queue_.button(index, down);
    return;
  }
  if (!down) return;  // a wheel step is a press and a release
  switch (event.button) {
    case Button4:
      queue_.wheel(0, 1);
      break;
    case Button5:
      queue_.wheel(0, -1);
      break;
    case 6:
      queue_.wheel(1, 0);
      break;
    case 7:
      queue_.wheel(-1, 0);
      break;
    default:
      break;
  }
}

void ImGuiX11Platform::handle_key(const XKeyEvent& event, bool down) {
  XKeyEvent copy = event;  // Xlib's lookups take a non-const event
  char text[kMostText];
  KeySym typed = NoSymbol;
  const int length = XLookupString(&copy, text, sizeof text, &typed, nullptr);

  // The keypad follows NumLock (KP_7 or KP_Home); every other key its unshifted, lower-case sym.
  KeySym sym = IsKeypadKey(typed) ? typed : XLookupKeysym(&copy, 0);
  KeySym upper = NoSymbol;
  XConvertCase(sym, &sym, &upper);
  sym = without_keypad(sym);

  int& pressed = slot_of_keycode_[event.keycode & 0xFF];
  int slot = key_index(static_cast<std::uint32_t>(sym)).value_or(-1);
  if (down) {
    pressed = slot;
  } else {
    if (pressed >= 0) slot = pressed;
    pressed = -1;
  }

  const unsigned int mask = modifier_mask(sym);
  set_modifiers(down ? (event.state | mask) : (event.state & ~mask));
  root_ = event.root;
  queue_.key(slot, down, {event.keycode, event.state, static_cast<std::uint32_t>(event.time)});
  if (!down) return;
  for (const char c : std::string_view(text, static_cast<std::size_t>(std::max(length, 0)))) {
    if (is_printable_latin1(static_cast<unsigned char>(c))) {
      queue_.text(static_cast<unsigned char>(c), event.keycode);
    }
  }
}

bool ImGuiX11Platform::focus_is_ours() const {
  Window focus = None;
  int revert = RevertToParent;
  XGetInputFocus(display_, &focus, &revert);
  return focus == window_;
}

void ImGuiX11Platform::set_modifiers(unsigned int state) {
  const std::uint8_t now = modifiers_of(state);
  if (now == modifiers_) return;
  modifiers_ = now;
  queue_.modifiers(now);
}

void ImGuiX11Platform::new_frame(ImGuiIO& io, ImVec2 page_size, float scale, float delta_seconds,
                                 KeyFocus keys) {
  io.DisplaySize = page_size;
  io.DeltaTime =
      delta_seconds > kShortestStep && std::isfinite(delta_seconds) ? delta_seconds : kShortestStep;
  queue_.next_frame(io, scale, keys);
  if (!queue_.for_host().empty()) send_to_host();
}

void ImGuiX11Platform::send_to_host() {
  XErrorTrap trap(display_);  // the host may have destroyed its window already
  for (const HostKey& key : queue_.for_host()) {
    XEvent event{};
    XKeyEvent& k = event.xkey;
    k.type = key.down ? KeyPress : KeyRelease;
    k.display = display_;
    k.window = host_;
    k.root = root_;
    k.subwindow = None;
    k.time = key.native.time;
    k.state = key.native.state;
    k.keycode = key.native.code;
    k.same_screen = True;
    XSendEvent(display_, host_, True, key.down ? KeyPressMask : KeyReleaseMask, &event);
  }
}

void ImGuiX11Platform::follow_key_focus(KeyFocus keys) {
  key_focus_.follow(keys, queue_.pressed());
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
