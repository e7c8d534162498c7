// Xlib reports protocol errors through one process-wide handler whose default prints the error
// and calls exit(): inside a host, one stale XID of ours would end the host. A trap records the
// errors of one Display connection while it lives; errors of any other connection (the host's)
// go on to the handler that was installed before ours. Our handler stays installed only while
// some trap lives, so no pointer into an unloaded plug-in is left behind. Traps on several
// threads share one registry under a mutex.
// [any] one thread per Display, as Xlib requires.
#pragma once

#include <X11/Xlib.h>

namespace fw {

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  // Syncs, so the errors of the trapped requests never outlive the trap.
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Both sync first, so every request made so far has been answered. The code is the first
  // error's (BadWindow, BadMatch...), 0 when there was none.
  bool failed() { return error_code() != 0; }
  int error_code();

 private:
  friend struct XErrorRegistry;
  Display* display_;
  int error_code_ = 0;  // guarded by the registry's mutex
};

}  // namespace fw
