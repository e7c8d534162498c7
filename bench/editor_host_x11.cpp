/*
 * Opens a 1040 by 650 host window on an X connection of its own and passes only the window's id to
 * the editor's platform window. A failed connection leaves the Host constructed and is reported by
 * open().
 */
#include <chrono>

#include "bench/editor_host.h"
#include "framework/editor/x11_display.h"
#include "framework/editor/x11_platform_window.h"

namespace editor_bench {

struct Host::Window {
  Display* display = fw::open_display(std::chrono::seconds(1));
  ::Window window = 0;
  Window() {
    if (display == nullptr) return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1040, 650, 0, 0, 0);
    XMapWindow(display, window);
    // Xlib buffers requests, so this waits until the server has created and mapped the window; the
    // editor's separate connection could otherwise name a window the server does not know yet.
    XSync(display, False);
  }
  ~Window() {
    if (display == nullptr) return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
};

Host::Host() : window_(std::make_unique<Window>()) {}
Host::~Host() = default;

std::unique_ptr<fw::PlatformWindow> Host::open(fw::EditorSize size, const char** error) {
  if (window_->display == nullptr) {
    *error = "no X display";
    return nullptr;
  }
  return fw::X11PlatformWindow::create(window_->window, size, error);
}

// The editor's own connection carries its events; the host's has nothing for it.
void Host::run_events() {}

}  // namespace editor_bench
