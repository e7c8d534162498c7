/*
 * Joins a child window, its GL context and its input half into one editor window, and turns window
 * messages into calls on the Driver. Input and paint messages first leave their mark in the input
 * half or in events_ and then tick the Driver, which collects the marks through pump. Timer
 * messages only tick.
 */
#include "framework/editor/win32_platform_window.h"

#include <utility>

namespace fw {
namespace {

constexpr UINT_PTR kTimer = 1;
// Frames that may pass before a full queue has room again: each takes at least one entry.
constexpr int kFramesForRoom = 64;

// Messages that message() makes room for and follows with a tick; others go to the input half
// without either.
bool is_input(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_KILLFOCUS:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<Win32PlatformWindow> Win32PlatformWindow::create(std::uintptr_t parent,
                                                                 EditorSize size, Driver& driver,
                                                                 const char** error) {
  // Each part needs the one before: the context needs the window's DC, the input half its HWND. An
  // early return destroys p, so the destructor must cope with parts that are still null.
  std::unique_ptr<Win32PlatformWindow> p(new Win32PlatformWindow(driver));
  const auto host = reinterpret_cast<HWND>(parent);
  p->window_ = Win32Window::create(host, size, *p, error);
  if (!p->window_) return nullptr;
  p->gl_ = WglContext::create(p->window_->dc(), error);
  if (!p->gl_) return nullptr;
  p->input_ = std::make_unique<ImGuiWin32Platform>(p->window_->window(), host);
  if (SetTimer(p->window_->window(), kTimer, kTimerMilliseconds, nullptr) == 0) {
    *error = "cannot start the editor's timer";
    return nullptr;
  }
  return p;
}

Win32PlatformWindow::~Win32PlatformWindow() {
  // When the host destroyed the window first, destroyed() has already stopped the timer.
  if (window_ && window_->alive()) KillTimer(window_->window(), kTimer);
  gl_.reset();      // before the window whose DC it was made for
  window_.reset();  // its last messages find no handler
  input_.reset();
}

bool Win32PlatformWindow::begin_drawing() {
  // Also while the window is being destroyed: its DC lasts until the very end.
  return window_->dc() != nullptr && gl_->begin(window_->dc());
}

void Win32PlatformWindow::end_drawing(bool present) {
  gl_->end(window_->dc(), present);
}

PlatformWindow::Events Win32PlatformWindow::pump() {
  // Leaves an empty Events behind, so each event is reported once.
  return std::exchange(events_, Events{});
}

void Win32PlatformWindow::after_frame(ImGuiMouseCursor cursor, KeyFocus keys) {
  if (!window_->alive()) return;
  input_->update_cursor(cursor);
  input_->follow_key_focus(keys);
}

std::optional<LRESULT> Win32PlatformWindow::message(UINT message, WPARAM wparam, LPARAM lparam) {
  if (!input_) return std::nullopt;  // still being made
  if (message == WM_TIMER && wparam == kTimer) {
    driver_.tick();
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // The empty BeginPaint and EndPaint pair marks the window as painted; without it Windows would
    // keep sending WM_PAINT.
    BeginPaint(window_->window(), &paint);
    EndPaint(window_->window(), &paint);
    // Set before the tick, so a pump made from inside it already sees the exposure.
    events_.exposed = true;
    events_.frame_soon = true;
    driver_.tick();
    return 0;
  }
  if (!is_input(message)) return input_->handle(message, wparam, lparam);
  // Stops as soon as there is room. The bound keeps a Driver that frees nothing from holding the
  // host's thread forever.
  for (int i = 0; i < kFramesForRoom && !input_->has_room(); ++i) driver_.make_room();
  const std::optional<LRESULT> result = input_->handle(message, wparam, lparam);
  events_.frame_soon = true;
  driver_.tick();
  return result;
}

void Win32PlatformWindow::destroyed() {
  // The HWND is still valid here; it is cleared only at WM_NCDESTROY.
  KillTimer(window_->window(), kTimer);
  driver_.destroyed();
}

}  // namespace fw
