// Opening a connection to the X server of $DISPLAY. A server that is busy, or has only just
// started, turns connections away for a moment (EAGAIN); a few retries with doubling waits get
// through. [any]
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace fw {

// Null when the server still refuses after about `patience`.
Display* open_display(std::chrono::milliseconds patience);

}  // namespace fw
