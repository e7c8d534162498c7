/*
 * Creates a child window in the host's window and routes its messages to a Handler. The window's
 * user data holds the Win32Window pointer, which links the static procedure to the object: it is
 * set at WM_NCCREATE and cleared at WM_NCDESTROY or by the destructor, and without it messages get
 * the default treatment. A window class shared under a mutex must be registered before a window is
 * made and outlast it.
 */
#include "framework/editor/win32_window.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace fw {
namespace {

// Looks the module up by an address inside it, which gives the plug-in's own handle and not that
// of the host's executable. The reference count is left alone, so this does not keep the module
// loaded.
HINSTANCE this_module() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&this_module), &module);
  return module;
}

// The class every window of this copy of the module shares, while one exists.
class WindowClass {
 public:
  // The class's name, registered with `procedure` on first use; null when registering failed.
  const wchar_t* acquire(WNDPROC procedure) {
    const std::lock_guard guard(lock_);
    if (users_ == 0) {
      std::swprintf(name_, sizeof name_ / sizeof name_[0], L"fw-editor-%p",
                    static_cast<void*>(this_module()));
      WNDCLASSEXW c{};
      c.cbSize = sizeof(c);
      c.style = CS_OWNDC;
      c.lpfnWndProc = procedure;
      c.hInstance = this_module();
      c.lpszClassName = name_;
      // The count is still 0 here, so a later call tries to register again.
      if (RegisterClassExW(&c) == 0) return nullptr;
    }
    ++users_;
    return name_;
  }

  void release() {
    const std::lock_guard guard(lock_);
    if (users_ > 0 && --users_ == 0) UnregisterClassW(name_, this_module());
  }

 private:
  std::mutex lock_;
  int users_ = 0;
  wchar_t name_[64] = {};
};

WindowClass& window_class() {
  static WindowClass shared;
  return shared;
}

// 0 becomes 1 and anything above kMaxEditorSide becomes kMaxEditorSide.
int at_least_one(std::uint32_t pixels) {
  return static_cast<int>(std::clamp<std::uint32_t>(pixels, 1, kMaxEditorSide));
}

}  // namespace

std::unique_ptr<Win32Window> Win32Window::create(HWND parent, EditorSize size, Handler& handler,
                                                 const char** error) {
  // Checked before the class is acquired, so this return has nothing to release.
  if (IsWindow(parent) == FALSE) {
    *error = "the parent window does not exist";
    return nullptr;
  }
  const wchar_t* name = window_class().acquire(&Win32Window::procedure);
  if (name == nullptr) {
    *error = "cannot register the editor's window class";
    return nullptr;
  }
  std::unique_ptr<Win32Window> w(new Win32Window(parent, handler));
  w->size_ = {static_cast<std::uint32_t>(at_least_one(size.width)),
              static_cast<std::uint32_t>(at_least_one(size.height))};
  // WS_EX_NOPARENTNOTIFY: the host's window hears nothing of ours being made or destroyed.
  const HWND made =
      CreateWindowExW(WS_EX_NOPARENTNOTIFY, name, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                      0, 0, static_cast<int>(w->size_.width), static_cast<int>(w->size_.height),
                      parent, nullptr, this_module(), w.get());
  if (made == nullptr) {
    window_class().release();
    *error = "cannot create the editor window";
    return nullptr;
  }
  // With CS_OWNDC this is the window's own DC, the same one for its whole life, so it needs no
  // ReleaseDC.
  w->dc_ = GetDC(made);
  return w;
}

Win32Window::~Win32Window() {
  // Null when the window was already destroyed from outside, since WM_NCDESTROY clears it.
  if (window_ != nullptr) {
    // Its last messages must not reach a handler that is going away.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  window_class().release();  // after the window: a class with windows cannot be unregistered
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Arrives while CreateWindowExW is still running, so window_ is set here for the messages that
  // follow before it returns. The message then goes on like others: a handler result of 0 would
  // abort the creation, while no result lets DefWindowProc accept it.
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_DESTROY) {
    // Set before the call, so alive() is already false inside the handler, though window_ and dc_
    // still hold.
    self->destroying_ = true;
    self->handler_.destroyed();
    return 0;
  }
  if (message == WM_NCDESTROY) {  // the last message: the window is gone
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Cleared so that the destructor does not destroy a handle that is no longer ours.
    self->window_ = nullptr;
    self->dc_ = nullptr;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // Nonzero tells Windows the background is done, so nothing is painted over the GL picture.
  if (message == WM_ERASEBKGND) return 1;
  // An empty optional means not handled; a result of 0 is still a result and is returned.
  if (const std::optional<LRESULT> result = self->handler_.message(message, wparam, lparam)) {
    return *result;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::show() {
  // SW_SHOWNA shows the window without activating it, so the host keeps its activation.
  if (alive()) ShowWindow(window_, SW_SHOWNA);
}

void Win32Window::hide() {
  if (alive()) ShowWindow(window_, SW_HIDE);
}

void Win32Window::resize(EditorSize size) {
  // Stored even when the window is gone, so size() gives the last size asked for, after clamping.
  size_ = {static_cast<std::uint32_t>(at_least_one(size.width)),
           static_cast<std::uint32_t>(at_least_one(size.height))};
  if (!alive()) return;
  // SWP_NOMOVE makes the zero position ignored; only the size changes, not the stacking or the
  // activation.
  SetWindowPos(window_, nullptr, 0, 0, static_cast<int>(size_.width),
               static_cast<int>(size_.height),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace fw
