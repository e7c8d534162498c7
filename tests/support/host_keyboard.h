// Keys typed as a user types them: XTEST key events on a connection of the test's own, which go
// to the window under the pointer when the focus is on one of its ancestors or PointerRoot, else to
// the focus window. [the test's thread]
#pragma once

#include <chrono>
#include <string_view>

struct _XDisplay;

namespace tessork_test {

class HostKeyboard {
 public:
  HostKeyboard();
  ~HostKeyboard();
  HostKeyboard(const HostKeyboard&) = delete;
  HostKeyboard& operator=(const HostKeyboard&) = delete;

  bool ok() const { return display_ != nullptr; }
  // Each event is followed by `pause` (60 ms at first: a press and its release in separate
  // editor frames, as a hand makes them).
  void set_pause(std::chrono::milliseconds pause) { pause_ = pause; }
  // Digits, '.', '-' and letters, each pressed and released.
  void type(std::string_view text);
  void enter();
  void escape();
  // Any key by its keysym, pressed and released; or one half of that.
  void tap(unsigned long keysym);
  void key(unsigned long keysym, bool down);
  // The keysym that types `c`: digits, '.', '-' and lower-case letters.
  static unsigned long keysym_of(char c);

 private:
  _XDisplay* display_ = nullptr;  // Xlib stays out of this header: its macros break gtest
  std::chrono::milliseconds pause_{60};
};

}  // namespace tessork_test
