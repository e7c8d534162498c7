// Keys typed as a user types them: XTEST key events on a connection of the test's own, which go
// to whichever window holds the keyboard focus (the editor takes it when it is clicked).
// [the test's thread]
#pragma once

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
  // Digits, '.', '-' and letters, each pressed and released.
  void type(std::string_view text);
  void enter();
  void escape();

 private:
  void tap(unsigned long keysym);

  _XDisplay* display_ = nullptr;  // Xlib stays out of this header: its macros break gtest
};

}  // namespace tessork_test
