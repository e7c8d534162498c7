/*
 * Gives the editor benchmark a plain Win32 popup to embed into and dispatches this thread's
 * messages when asked. The popup is created with the Host, and open() puts the editor's platform
 * window inside it and reports a missing popup as an error.
 */
#include <windows.h>

#include "bench/editor_host.h"
#include "framework/editor/win32_platform_window.h"

namespace editor_bench {
namespace {

// The benchmark draws the frames itself; the window's timer and input ask for nothing.
class NoDriver final : public fw::Win32PlatformWindow::Driver {
  void tick() override {}
  void make_room() override {}
  void destroyed() override {}
};

NoDriver no_driver;

}  // namespace

struct Host::Window {
  HWND window = nullptr;
  Window() {
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"editor-bench-host";
    // The class stays registered when a Host is destroyed, so registration fails for a later Host
    // in the same process. The result is ignored because CreateWindowExW then finds the class
    // already there.
    RegisterClassExW(&c);
    window = CreateWindowExW(0, c.lpszClassName, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 1040, 650,
                             nullptr, nullptr, c.hInstance, nullptr);
  }
  ~Window() {
    if (window != nullptr) DestroyWindow(window);
  }
};

Host::Host() : window_(std::make_unique<Window>()) {}
Host::~Host() = default;

std::unique_ptr<fw::PlatformWindow> Host::open(fw::EditorSize size, const char** error) {
  if (window_->window == nullptr) {
    *error = "no host window";
    return nullptr;
  }
  return fw::Win32PlatformWindow::create(reinterpret_cast<std::uintptr_t>(window_->window), size,
                                         no_driver, error);
}

// The host's message loop, which carries the editor's messages too.
void Host::run_events() {
  MSG message;
  // The null handle takes messages for any window of this thread, and the loop ends once the queue
  // is empty, so it does not wait for input.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace editor_bench
