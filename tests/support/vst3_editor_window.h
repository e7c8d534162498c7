// The host's side of a VST3 view on this system, as the editor tests drive it: a window of the
// host's for the view to be attached to, the loop the host's UI thread runs (on Linux the run loop
// the host lends through its frame, on Windows the thread's messages, which carry the view's
// timer), the editor's pixels, the pointer and keys as a user's hand makes them, and the keys that
// reach the host's window. Linux: tests/support/host_window.h and host_keyboard.h under it;
// Windows: tests/support/win32_host_window.h. [the test's main thread, the host's UI thread]
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3_host/plug_frame.h"
#include "tests/support/pixels.h"

namespace tessork_test {

// attached()'s type here.
extern const char* const kPlatformType;

// The keys the tests press, as either system names them.
enum class HostKey { Space, Return, Up, Other };

class ViewParent {
 public:
  // A visible top-level window, its client area at the screen's (x, y), that has the keyboard.
  ViewParent(unsigned width, unsigned height, int x = 0, int y = 0);
  ~ViewParent();
  ViewParent(const ViewParent&) = delete;
  ViewParent& operator=(const ViewParent&) = delete;

  bool ok() const;
  // What attached() takes: the X window id or the HWND.
  void* handle() const;
  // The host closes its window, and the editor's with it, before it removes the view.
  void destroy();

  // The windows the view made inside ours, and the first one's size.
  std::size_t children() const;
  std::optional<std::pair<unsigned, unsigned>> child_size() const;
  // The editor's picture over the window's top-left `width` × `height`, row by row.
  std::vector<Rgb> grab(unsigned width, unsigned height) const;
  Rgb pixel(int x, int y) const;

  // Pointer and keys, at window coordinates.
  void move(int x, int y);
  void press();
  void release();
  void click(int x, int y);
  // Digits, each pressed and released.
  void type(std::string_view digits);
  void tap(HostKey key);

  // The keys pressed while the host's window had them (sent on by the editor) since the last call.
  std::vector<HostKey> key_presses();
  // Whether the editor's window holds the keyboard, as it does while the page takes keys.
  bool editor_has_keyboard() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The host's UI thread: its loop and what hangs on it.
class UiLoop {
 public:
  UiLoop();
  ~UiLoop();
  UiLoop(const UiLoop&) = delete;
  UiLoop& operator=(const UiLoop&) = delete;

  // What a frame answers for linux_ui::IRunLoop: null on Windows.
  vst3::linux_ui::IRunLoop* run_loop();
  // Runs the loop, with each frame's owed onSize calls, until `done` holds; false after ten
  // seconds without it.
  bool wait_for(const std::function<bool()>& done,
                const std::vector<vst3_hosting::PlugFrame*>& frames = {});
  // Timer callbacks the loop has made: on Linux the run loop's, on Windows the thread timers'
  // (those of no window), which the view's timer is.
  std::uint64_t timer_ticks() const;
  // Timers and handlers the plug-in left with the host: the run loop's registrations on Linux,
  // timer messages still coming on Windows.
  std::size_t registrations();
  // References to the run loop the plug-in has not given back.
  std::size_t loop_references() const;
  // Errors the loop recorded (calls off its thread).
  std::vector<std::string> errors() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The process's threads, and its open file descriptors or handles.
int thread_count();
int open_handles();

}  // namespace tessork_test
