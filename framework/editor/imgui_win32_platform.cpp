#include "framework/editor/imgui_win32_platform.h"

#include <array>
#include <cmath>

#include "framework/editor/key_map.h"
#include "framework/editor/win32_key_map.h"

namespace fw {
namespace {

// NewFrame asserts a positive time step; two frames in one clock tick must still pass.
constexpr float kShortestStep = 1e-4f;
// The most queue entries one message makes: modifiers, a move and a button.
constexpr std::size_t kEntriesPerMessage = 3;

bool held(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

std::uint8_t modifiers_now() {
  return static_cast<std::uint8_t>(
      (held(VK_SHIFT) ? kModShift : 0) | (held(VK_CONTROL) ? kModCtrl : 0) |
      (held(VK_MENU) ? kModAlt : 0) | (held(VK_LWIN) || held(VK_RWIN) ? kModSuper : 0));
}

// The key's own modifier bit: the key state may not have caught up with its message yet.
std::uint8_t modifier_of(unsigned virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return kModShift;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return kModCtrl;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return kModAlt;
    case VK_LWIN:
    case VK_RWIN:
      return kModSuper;
    default:
      return 0;
  }
}

static_assert(ImGuiMouseCursor_COUNT == 9, "one system cursor per ImGui 1.86 cursor");
// The system cursors' resource numbers (IDC_ARROW...), which winuser.h gives only as pointers.
constexpr std::array<WORD, ImGuiMouseCursor_COUNT> kCursors = {
    32512,  // Arrow: IDC_ARROW
    32513,  // TextInput: IDC_IBEAM
    32646,  // ResizeAll: IDC_SIZEALL
    32645,  // ResizeNS: IDC_SIZENS
    32644,  // ResizeEW: IDC_SIZEWE
    32643,  // ResizeNESW: IDC_SIZENESW
    32642,  // ResizeNWSE: IDC_SIZENWSE
    32649,  // Hand: IDC_HAND
    32648,  // NotAllowed: IDC_NO
};

bool is_text(WPARAM c) {
  return c >= 0x20 && c != 0x7F && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

void ImGuiWin32Platform::install(ImGuiIO& io) {
  install_key_map(io);
  io.BackendPlatformName = "fw_win32";
  io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
}

void ImGuiWin32Platform::shutdown(ImGuiIO& io) {
  io.BackendPlatformName = nullptr;
  io.BackendFlags &= ~ImGuiBackendFlags_HasMouseCursors;
}

bool ImGuiWin32Platform::has_room() const {
  return queue_.has_room(kEntriesPerMessage);
}

std::optional<LRESULT> ImGuiWin32Platform::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, 0};
        tracking_leave_ = TrackMouseEvent(&track) != FALSE;
      }
      set_modifiers(modifiers_now());
      pointer_at(lparam);
      return 0;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      // While a button is held the pointer stays ours (captured) and motion goes on.
      if (buttons_held_ == 0) queue_.leave();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      handle_button(0, message == WM_LBUTTONDOWN, lparam);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      handle_button(1, message == WM_RBUTTONDOWN, lparam);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      handle_button(2, message == WM_MBUTTONDOWN, lparam);
      return 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      handle_button(HIWORD(wparam) == XBUTTON1 ? 3 : 4, message == WM_XBUTTONDOWN, lparam);
      return TRUE;
    case WM_CAPTURECHANGED:
      // Someone took the pointer in mid-drag (a host's dialog, a task switch): the drag ends.
      if (reinterpret_cast<HWND>(lparam) != window_) release_buttons();
      return 0;
    case WM_MOUSEWHEEL:
      queue_.wheel(0, static_cast<float>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA);
      return 0;
    case WM_MOUSEHWHEEL:  // positive is right here, left in ImGui
      queue_.wheel(-static_cast<float>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA, 0);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      handle_key(message, wparam, lparam);
      return 0;
    case WM_CHAR:
      if (is_text(wparam)) queue_.text(static_cast<ImWchar>(wparam), last_pressed_);
      return 0;
    case WM_KILLFOCUS:
      // The releases of keys held now will go to another window.
      queue_.keys_lost();
      modifiers_ = 0;
      return 0;
    case WM_GETDLGCODE:
      if (keys_ == KeyFocus::Host) return std::nullopt;
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_SETCURSOR:
      if (LOWORD(lparam) != HTCLIENT) return std::nullopt;
      show_cursor();
      return TRUE;
    default:
      return std::nullopt;
  }
}

void ImGuiWin32Platform::pointer_at(LPARAM lparam) {
  // Signed: a captured drag goes on left of and above the window.
  queue_.move(ImVec2(static_cast<float>(static_cast<short>(LOWORD(lparam))),
                     static_cast<float>(static_cast<short>(HIWORD(lparam)))));
}

void ImGuiWin32Platform::handle_button(int index, bool down, LPARAM lparam) {
  set_modifiers(modifiers_now());
  pointer_at(lparam);  // where it happened, though the pointer moved on since
  const unsigned bit = 1u << index;
  const unsigned before = buttons_held_;
  buttons_held_ = down ? buttons_held_ | bit : buttons_held_ & ~bit;
  queue_.button(index, down);
  if (before == 0 && buttons_held_ != 0) SetCapture(window_);
  if (before != 0 && buttons_held_ == 0 && GetCapture() == window_) ReleaseCapture();
}

void ImGuiWin32Platform::release_buttons() {
  for (int index = 0; index < InputQueue::kButtons; ++index) {
    if ((buttons_held_ & (1u << index)) != 0) queue_.button(index, false);
  }
  buttons_held_ = 0;
}

void ImGuiWin32Platform::handle_key(UINT message, WPARAM wparam, LPARAM lparam) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const auto virtual_key = static_cast<unsigned>(wparam & 0xFF);
  const bool extended = ((static_cast<std::uint32_t>(lparam) >> 24) & 1) != 0;
  const std::optional<std::uint32_t> keysym = keysym_of_virtual_key(virtual_key, extended);
  const int slot = keysym ? key_index(*keysym).value_or(-1) : -1;

  const std::uint8_t own = modifier_of(virtual_key);
  set_modifiers(down ? (modifiers_now() | own) : (modifiers_now() & ~own));
  if (down) last_pressed_ = virtual_key;
  queue_.key(
      slot, down,
      {virtual_key, static_cast<std::uint32_t>(message), static_cast<std::uint32_t>(lparam)});
}

void ImGuiWin32Platform::set_modifiers(std::uint8_t now) {
  if (now == modifiers_) return;
  modifiers_ = now;
  queue_.modifiers(now);
}

void ImGuiWin32Platform::new_frame(ImGuiIO& io, ImVec2 page_size, float scale, float delta_seconds,
                                   KeyFocus keys) {
  io.DisplaySize = page_size;
  io.DeltaTime =
      delta_seconds > kShortestStep && std::isfinite(delta_seconds) ? delta_seconds : kShortestStep;
  queue_.next_frame(io, scale, keys);
  // Posted, not sent: the host's own loop sees each key as if it had come to its window.
  for (const HostKey& key : queue_.for_host()) {
    PostMessageW(host_, key.native.state, key.native.code,
                 static_cast<LPARAM>(static_cast<std::int32_t>(key.native.time)));
  }
}

void ImGuiWin32Platform::follow_key_focus(KeyFocus keys) {
  const HWND focus = GetFocus();
  if (keys != KeyFocus::Host) {
    // Taken when the page starts taking keys, or again after a click into a page that does.
    if (focus != window_ && (keys_ == KeyFocus::Host || queue_.pressed())) {
      had_focus_ = focus;
      SetFocus(window_);
    }
  } else if (keys_ != KeyFocus::Host && focus == window_) {
    // Back to whoever had it; unless someone took it meanwhile (the user clicked into the host).
    SetFocus(IsWindow(had_focus_) != FALSE ? had_focus_ : host_);
  }
  keys_ = keys;
}

void ImGuiWin32Platform::update_cursor(ImGuiMouseCursor cursor) {
  if (cursor < ImGuiMouseCursor_None || cursor >= ImGuiMouseCursor_COUNT) {
    cursor = ImGuiMouseCursor_Arrow;
  }
  if (cursor == cursor_) return;
  cursor_ = cursor;
  POINT at{};
  if (GetCursorPos(&at) != FALSE && WindowFromPoint(at) == window_) show_cursor();
}

void ImGuiWin32Platform::show_cursor() const {
  SetCursor(
      cursor_ == ImGuiMouseCursor_None
          ? nullptr
          : LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursors[static_cast<std::size_t>(cursor_)])));
}

}  // namespace fw
