// Who holds the X keyboard focus while the editor is open. The editor takes it only while its page
// takes keys (a knob stepped by the arrows, a field being typed into), so the keys keep coming when
// the pointer drifts off the window, and gives it back as soon as the page takes none, so the
// host's shortcuts work again without a click into the host. Back means to the window that had it
// (PointerRoot stays PointerRoot), or to the host's window when that one is gone. When someone else
// took the focus meanwhile (the user clicked into the host), it is left where it is.
// [gui] the thread that owns the window's Display.
#pragma once

#include <X11/Xlib.h>

#include "framework/editor/editor_delegate.h"

namespace fw {

class X11KeyFocus {
 public:
  // `host`: the window ours was embedded into.
  X11KeyFocus(Display* display, Window window, Window host);

  // After each frame with the keys its page takes. `clicked`: the frame showed a button press, so
  // a page that takes keys after a click into it takes the focus again even if it never let go.
  void follow(KeyFocus keys, bool clicked);

 private:
  void take();
  void give_back();
  // False when the server refused (the window is gone or unmapped).
  bool focus_on(Window window, int revert_to);

  Display* display_;
  Window window_;
  Window host_;
  KeyFocus keys_ = KeyFocus::Host;
  Window had_ = None;  // who had the focus when we took it
  int had_revert_ = RevertToParent;
};

}  // namespace fw
