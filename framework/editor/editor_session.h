// The main thread's handle on an open editor window. Every clap_plugin_gui call arrives on the
// host's main thread; what must reach the host from the window (a resize request from the grip)
// is passed back through `wake_main`, which asks the host for a main-thread callback, whichever
// thread the window's frames run on. How frames are driven is the window system's part:
//   - X11 (editor_session_x11.cpp): a GUI thread of our own, with its own display connection and
//     the only current GL context it touches. It works the same in every host, with or without
//     timer and fd support, and the page's frames (and Mesa's software rendering) never stall the
//     host's main thread.
//   - Win32 (editor_session_win32.cpp): the host's main thread, from the window's own timer, as
//     Windows wants a child window run by the thread of its parent: a child on another thread
//     joins the input of the host's thread and would deadlock it at every message sent across.
// Every member: [main]. The callbacks run on the thread that draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "framework/editor/editor_delegate.h"

namespace fw {

struct EditorCallbacks {
  std::function<void()> after_frame;  // after every drawn frame
  std::function<void()> wake_main;    // a resize request waits for take_resize_request
};

// A key a host delivers by a call of its own (VST3's onKeyDown and onKeyUp) instead of to the
// window.
struct OfferedKey {
  std::uint32_t keysym = 0;  // the X11 keysym naming the key (key_map.h); 0 for none
  bool down = true;
  std::uint8_t modifiers = 0;  // Modifier bits held (input_queue.h)
  char32_t typed = 0;          // the character a press types; 0 for none
};

class EditorSession {
 public:
  EditorSession(EditorDelegate& delegate, GestureSink& gestures, EditorCallbacks callbacks);
  ~EditorSession();  // closes the window, with every thread and timer of it
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Opens the window inside the host's window `parent` (an X11 Window or an HWND), shown at once
  // and drawn at `scale` physical pixels per page unit. False, with nothing left behind, when the
  // window cannot be made; another parent may then be tried.
  bool open(std::uintptr_t parent, float scale);
  // Also after the host destroyed the parent window, and ours with it, until the session closes.
  bool is_open() const;

  // Physical pixels.
  void resize(EditorSize size);
  // The window draws at `scale` and takes `size` (physical pixels) at once.
  void rescale(float scale, EditorSize size);
  void show();
  void hide();
  // The size the grip last asked for, in page units, once.
  std::optional<EditorSize> take_resize_request();
  // True when the page takes `key`, by what its last frame took the keyboard for: the key then
  // reaches the page in order with the window's own input. False, changing nothing, for a key
  // that is the host's, or when input is waiting beyond what the window can hold.
  bool offer_key(const OfferedKey& key);

 private:
  struct Runner;  // the window system's way of driving frames

  EditorDelegate& delegate_;
  GestureSink& gestures_;
  EditorCallbacks callbacks_;
  std::unique_ptr<Runner> runner_;
};

}  // namespace fw
