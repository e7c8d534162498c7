// What a host's side of an embedded editor looks like to a test: a top-level window on the test's
// own X connection for the plug-in to embed into, its pixels as the screen shows them, the keys
// that reach it and whether it has the keyboard focus, and a pointer driven through XTEST exactly
// as a user's hand would drive it. [the test's thread]
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/pixels.h"

struct _XDisplay;

namespace tessork_test {

class HostWindow {
 public:
  // A mapped top-level window at (x, y) on the screen of $DISPLAY.
  HostWindow(int x, int y, unsigned width, unsigned height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  bool ok() const { return display_ != nullptr && window_ != 0; }
  unsigned long xid() const { return window_; }
  void resize(unsigned width, unsigned height);
  // The host closes its window before it closes the editor; the pointer still moves.
  void destroy();

  // The windows the plug-in made inside ours, and the size of the first.
  std::vector<unsigned long> children() const;
  std::optional<std::pair<unsigned, unsigned>> child_size() const;
  bool child_mapped() const;

  // The screen's pixels over the window, row by row, RGB.
  std::vector<Rgb> grab(unsigned width, unsigned height) const;
  Rgb pixel(int x, int y) const;

  // The keys pressed while the host's window had them (sent on by the editor, or the focus's
  // own), as unshifted keysyms, since the last call.
  std::vector<unsigned long> key_presses();
  // The X keyboard focus, as a host's top-level window has it while the user works in it.
  void take_focus();
  bool has_focus() const;

  // XTEST input at window coordinates, each followed by `pause` (60 ms at first: presses and
  // moves in separate editor frames, as a hand makes them).
  void set_pause(std::chrono::milliseconds pause) { pause_ = pause; }
  void move(int x, int y);
  void press(unsigned button = 1);
  void release(unsigned button = 1);
  void click(int x, int y);

 private:
  _XDisplay* display_ = nullptr;  // Xlib stays out of this header: its macros break gtest
  unsigned long window_ = 0;
  int x_ = 0;
  int y_ = 0;
  std::chrono::milliseconds pause_{60};
};

}  // namespace tessork_test
