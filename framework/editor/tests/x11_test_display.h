// The tests' own connection to the Xvfb server: it plays the host, which makes the parent
// windows, and the user, whose pointer and keys it fakes with XTEST.
#pragma once

#include "framework/editor/x11_display.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace fw::testing {

class X11TestDisplay {
 public:
  // Retried as the window's own connection is: a busy Xvfb turns connections away for a moment.
  X11TestDisplay() : display_(open_display(std::chrono::seconds(1))) {}
  ~X11TestDisplay() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  X11TestDisplay(const X11TestDisplay&) = delete;
  X11TestDisplay& operator=(const X11TestDisplay&) = delete;

  Display* get() const { return display_; }

  // A mapped top-level window, as a host's editor frame. No window manager runs, so it stays
  // where it is put.
  Window make_window(int x, int y, unsigned int width, unsigned int height) const {
    const Window root = DefaultRootWindow(display_);
    const Window window = XCreateSimpleWindow(display_, root, x, y, width, height, 0, 0, 0);
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
  }

  // The XID of a window that existed once: Xlib never hands an XID out again.
  Window dead_window() const {
    const Window window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display_, window);
    XSync(display_, False);
    return window;
  }

 private:
  Display* display_;
};

}  // namespace fw::testing
