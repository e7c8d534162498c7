/*
 * Makes and drives a child window over an X connection of its own. open connects, checks the
 * parent, picks a GL visual, then makes the colormap and the window, in that order because each
 * step needs the ones before. Requests that may name a dead window run under an XErrorTrap, whose
 * failed() waits for the server's answer and so decides the bool result. When open fails, create
 * drops the half-built object and the destructor frees what was made.
 */
#include "framework/editor/x11_window.h"

#include "framework/editor/x11_display.h"
#include "framework/editor/x11_errors.h"

#include <algorithm>
#include <chrono>

namespace fw {
namespace {

unsigned int at_least_one(std::uint32_t pixels) {
  return std::max<std::uint32_t>(pixels, 1);
}

}  // namespace

std::unique_ptr<X11Window> X11Window::create(unsigned long parent, EditorSize size,
                                             const char** error) {
  // make_unique cannot reach the private constructor.
  std::unique_ptr<X11Window> window(new X11Window());
  const char* why = nullptr;
  if (!window->open(parent, size, &why)) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  return window;
}

bool X11Window::open(unsigned long parent, EditorSize size, const char** error) {
  // The plug-in waits at most ~30 ms: the host's main thread waits for the window.
  display_ = open_display(std::chrono::milliseconds(31));
  if (display_ == nullptr) {
    *error = "cannot open the X display";
    return false;
  }
  XWindowAttributes parent_attributes{};
  {
    XErrorTrap trap(display_);
    // Both results are checked before parent_attributes is used, since its screen field is filled
    // in only on success.
    const bool found = XGetWindowAttributes(display_, parent, &parent_attributes) != 0;
    if (trap.failed() || !found) {
      *error = "the parent window does not exist";
      return false;
    }
  }
  const std::optional<GlxConfig> config =
      choose_glx_config(display_, XScreenNumberOfScreen(parent_attributes.screen));
  if (!config) {
    *error = "no GL visual fits the editor window";
    return false;
  }
  config_ = *config;
  xembed_info_ = XInternAtom(display_, "_XEMBED_INFO", False);

  // One trap covers all the requests below; its failed() at the end reports an error in any of
  // them.
  XErrorTrap trap(display_);
  // The visual may differ from the parent's, and a window cannot inherit a colormap made for
  // another visual.
  colormap_ = XCreateColormap(display_, parent, config_.visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.colormap = colormap_;
  // A visual of another depth than the parent's needs an explicit border pixel, or BadMatch.
  attributes.border_pixel = 0;
  // With no background the server does not paint over the window before GL draws, which would
  // flicker.
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | StructureNotifyMask | PointerMotionMask | ButtonPressMask |
                          ButtonReleaseMask | KeyPressMask | KeyReleaseMask | EnterWindowMask |
                          LeaveWindowMask | FocusChangeMask;
  size_ = {at_least_one(size.width), at_least_one(size.height)};
  window_ = XCreateWindow(display_, parent, 0, 0, size_.width, size_.height, 0, config_.depth,
                          InputOutput, config_.visual,
                          CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
  // Set before the window can be mapped, so an embedder finds the property from the start.
  set_xembed_mapped(false);
  // The parent may be destroyed between the check above and now.
  if (trap.failed()) {
    *error = "cannot create the editor window";
    return false;
  }
  return true;
}

X11Window::~X11Window() {
  // Null only when the connection could not be opened, and then there is nothing else to free.
  if (display_ == nullptr) return;
  {
    // The host may already have destroyed its window, and ours with it.
    XErrorTrap trap(display_);
    // Zero means open failed before making it.
    if (window_ != 0) XDestroyWindow(display_, window_);
    if (colormap_ != 0) XFreeColormap(display_, colormap_);
  }
  // The trap's destructor syncs on this display, so the block above must end before the connection
  // closes.
  XCloseDisplay(display_);
}

// Each trapped: the host may destroy its window, and ours with it, before it tells us.
bool X11Window::show() {
  XErrorTrap trap(display_);
  set_xembed_mapped(true);
  XMapWindow(display_, window_);
  return !trap.failed();
}

bool X11Window::hide() {
  XErrorTrap trap(display_);
  set_xembed_mapped(false);
  XUnmapWindow(display_, window_);
  return !trap.failed();
}

bool X11Window::resize(EditorSize size) {
  XErrorTrap trap(display_);
  // {200, 0} becomes {200, 1}; the server would answer a zero side with BadValue.
  size_ = {at_least_one(size.width), at_least_one(size.height)};
  XResizeWindow(display_, window_, size_.width, size_.height);
  return !trap.failed();
}

bool X11Window::next_event(XEvent& event) {
  // XNextEvent blocks on an empty queue, so XPending asks first. It also sends buffered requests
  // and reads what has arrived.
  if (XPending(display_) == 0) return false;
  XNextEvent(display_, &event);
  return true;
}

void X11Window::flush() {
  XFlush(display_);
}

void X11Window::set_xembed_mapped(bool mapped) {
  constexpr long kXembedMapped = 1;
  // Version, then flags. Xlib expects format 32 data as an array of C long, whatever the size of
  // long.
  const long info[2] = {0, mapped ? kXembedMapped : 0};
  XChangeProperty(display_, window_, xembed_info_, xembed_info_, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
}

}  // namespace fw
