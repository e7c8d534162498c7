// What a Windows host's side of an embedded editor looks like to a test: a top-level window for the
// plug-in to embed into, made foreground as a host's window is while the user works in it, its
// message loop, the keys the editor sends on to it, and the pointer and keyboard driven through
// SendInput exactly as a user's hand drives them.
// The editor's pixels are read back from its GL window: under Wine a child window's GL picture
// never reaches the screen (Wine keeps it off-screen), GDI reads black there, and GL_FRONT reads
// zeros; GL_BACK, read through a context of our own on the child's DC, holds the last presented
// frame. Wine's buffer follows a resize one presented frame late, so wait for pixels, never read
// once. [the test's thread, which is the host's main thread]
#pragma once

#include <windows.h>
// windows.h keeps 16-bit pointer words as empty macros; the tests compare colours with near().
#undef near
#undef far

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/pixels.h"

namespace tessork_test {

class Win32HostWindow {
 public:
  // A visible borderless top-level window at the screen's (0, 0), in the foreground.
  Win32HostWindow(unsigned width, unsigned height);
  ~Win32HostWindow();
  Win32HostWindow(const Win32HostWindow&) = delete;
  Win32HostWindow& operator=(const Win32HostWindow&) = delete;

  bool ok() const { return window_ != nullptr; }
  HWND window() const { return window_; }
  // The host closes its window before it closes the editor.
  void destroy();

  // The windows the plug-in made inside ours, and the first one's client size.
  std::vector<HWND> children() const;
  std::optional<std::pair<unsigned, unsigned>> child_size() const;

  // The editor window's last presented picture, row by row from the top; empty when it cannot be
  // read.
  std::vector<Rgb> grab() const;
  Rgb pixel(int x, int y) const;

  // The key presses posted or sent to the host's window since the last call, as virtual keys.
  std::vector<unsigned> key_presses();

  // SendInput at window coordinates.
  void move(int x, int y) const;
  void press() const;
  void release() const;
  void click(int x, int y) const;
  // Each character as its key (digits, '.', '-'), pressed and released, all in one burst.
  void type(const std::string& text) const;
  void tap(WORD virtual_key) const;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_ = nullptr;
  std::vector<unsigned> key_presses_;
};

// Runs the thread's message loop and `main_thread` until `done` holds, for at most ten seconds.
bool pump_until(const std::function<void()>& main_thread, const std::function<bool()>& done);

// The process's Win32 threads.
int thread_count();

}  // namespace tessork_test
