#include "framework/editor/x11_key_focus.h"

#include "framework/editor/x11_errors.h"

namespace fw {

X11KeyFocus::X11KeyFocus(Display* display, Window window, Window host)
    : display_(display), window_(window), host_(host) {}

void X11KeyFocus::follow(KeyFocus keys, bool clicked) {
  const bool was_taking = keys_ != KeyFocus::Host;
  keys_ = keys;
  if (keys != KeyFocus::Host) {
    if (!was_taking || clicked) take();
  } else if (was_taking) {
    give_back();
  }
}

void X11KeyFocus::take() {
  Window focus = None;
  int revert = RevertToParent;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == window_) return;
  had_ = focus;
  had_revert_ = revert;
  // Reverts to the host's window if ours goes away while it has the focus.
  focus_on(window_, RevertToParent);
}

void X11KeyFocus::give_back() {
  Window focus = None;
  int revert = RevertToParent;
  XGetInputFocus(display_, &focus, &revert);
  if (focus != window_) return;  // taken from us meanwhile: the user chose where keys go
  if (had_ == PointerRoot) {
    focus_on(PointerRoot, RevertToPointerRoot);
    return;
  }
  if (had_ != None && had_ != window_ && focus_on(had_, had_revert_)) return;
  focus_on(host_, RevertToParent);
}

bool X11KeyFocus::focus_on(Window window, int revert_to) {
  XErrorTrap trap(display_);
  XSetInputFocus(display_, window, revert_to, CurrentTime);
  return !trap.failed();
}

}  // namespace fw
