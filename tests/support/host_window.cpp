/*
 * Gives a test a real X11 window to embed an editor in, and reads back what the screen shows
 * there. Pixels and pointer input both use root coordinates, found by adding the position given at
 * construction to the window's own, so they show and reach whatever lies on top at that point.
 * Requests that change something are followed by XSync, so the server has handled them before the
 * plug-in's connection or the test goes on.
 */
#include "tests/support/host_window.h"

#include "framework/editor/x11_display.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tessork_test {

HostWindow::HostWindow(int x, int y, unsigned width, unsigned height) : x_(x), y_(y) {
  display_ = fw::open_display(std::chrono::seconds(1));
  // Leaves window_ at 0, so ok() is false; the other methods that talk to the server need a
  // display.
  if (display_ == nullptr) return;
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display_, screen);
  attributes.override_redirect = True;  // placed exactly where asked, window manager or not
  attributes.event_mask = KeyPressMask;
  window_ = XCreateWindow(display_, RootWindow(display_, screen), x, y, width, height, 0,
                          CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display_, window_);
  // The plug-in uses the window's id from another connection, so the window has to exist at the
  // server before xid() is handed out.
  XSync(display_, False);
}

HostWindow::~HostWindow() {
  if (display_ == nullptr) return;
  if (window_ != 0) XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

void HostWindow::resize(unsigned width, unsigned height) {
  XResizeWindow(display_, window_, width, height);
  XSync(display_, False);
}

void HostWindow::destroy() {
  if (window_ == 0) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  // Zero keeps the destructor from destroying the window twice and makes children() return an
  // empty list. The display stays open, which the pointer methods need.
  window_ = 0;
}

std::vector<unsigned long> HostWindow::children() const {
  if (window_ == 0) return {};
  Window root = 0;
  Window parent = 0;
  Window* list = nullptr;
  unsigned count = 0;
  std::vector<unsigned long> out;
  // The server lists children from the bottom of the stack to the top, so the first one, which
  // child_size() and child_mapped() look at, is the lowest.
  if (XQueryTree(display_, window_, &root, &parent, &list, &count) != 0) {
    out.assign(list, list + count);
    if (list != nullptr) XFree(list);
  }
  return out;
}

std::optional<std::pair<unsigned, unsigned>> HostWindow::child_size() const {
  const auto list = children();
  if (list.empty()) return std::nullopt;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, list.front(), &attributes) == 0) return std::nullopt;
  return std::pair<unsigned, unsigned>(static_cast<unsigned>(attributes.width),
                                       static_cast<unsigned>(attributes.height));
}

bool HostWindow::child_mapped() const {
  const auto list = children();
  if (list.empty()) return false;
  XWindowAttributes attributes{};
  // IsViewable asks for more than a mapped child: its ancestors must be mapped too, so an unmapped
  // host window makes this false.
  return XGetWindowAttributes(display_, list.front(), &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::vector<Rgb> HostWindow::grab(unsigned width, unsigned height) const {
  std::vector<Rgb> pixels;
  const Window root = DefaultRootWindow(display_);
  // Reads from the root window, not from window_, so the embedded child's pixels are included. The
  // rectangle must lie on the screen, or the server answers with an error.
  XImage* image = XGetImage(display_, root, x_, y_, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
      pixels.push_back(rgb(static_cast<std::uint32_t>(p & 0xFFFFFF)));
    }
  }
  XDestroyImage(image);
  return pixels;
}

Rgb HostWindow::pixel(int x, int y) const {
  const Window root = DefaultRootWindow(display_);
  XImage* image = XGetImage(display_, root, x_ + x, y_ + y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {-1, -1, -1};
  const Rgb out = rgb(static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF));
  XDestroyImage(image);
  return out;
}

std::vector<unsigned long> HostWindow::key_presses() {
  // Brings in the events the server has already sent, since the check below does not wait for
  // more. It takes only key presses on this window and leaves other events queued.
  XSync(display_, False);
  std::vector<unsigned long> keys;
  XEvent event{};
  while (XCheckWindowEvent(display_, window_, KeyPressMask, &event)) {
    keys.push_back(XLookupKeysym(&event.xkey, 0));
  }
  return keys;
}

void HostWindow::take_focus() {
  // If the window goes away while it has the focus, the focus falls back to PointerRoot, that is,
  // to the window under the pointer.
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

bool HostWindow::has_focus() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus == window_;
}

// Synced, so the events of several connections reach the server in the order they were made.
void HostWindow::move(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x_ + x, y_ + y, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(pause_);
}

// Carries no position: the button goes down wherever the last move() left the pointer.
void HostWindow::press(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(pause_);
}

void HostWindow::release(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(pause_);
}

void HostWindow::click(int x, int y) {
  // Three events, each with its own pause, so a click takes at least 180 ms at the default 60.
  move(x, y);
  press();
  release();
}

}  // namespace tessork_test
