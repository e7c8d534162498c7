// The editor's Win32 child window inside the host's window: WS_CHILD at (0, 0), its own DC
// (CS_OWNDC, which the GL context needs), clipped against its siblings and children, no erased
// background (GL paints every pixel). The window class is registered once per loaded copy of the
// module, under a name that holds the module's address (two copies of a plug-in must not share
// one window procedure), and unregistered with the last window, so no class outlives the code of
// its window procedure. Every message goes to the Handler; WM_DESTROY, whoever destroys the
// window (the host may destroy its own window, and ours with it, first), comes while the window
// and its DC still exist.
// [main] the thread of the host's window.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "framework/editor/editor_delegate.h"

namespace fw {

class Win32Window {
 public:
  class Handler {
   public:
    // A result ends the message; nothing sends it on to DefWindowProc.
    virtual std::optional<LRESULT> message(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // The window is being destroyed by someone else (WM_DESTROY): the last moment its DC works.
    virtual void destroyed() = 0;

   protected:
    ~Handler() = default;
  };

  // A child of `parent`, not shown. Null with *error set to a static message when `parent` is no
  // window or the window cannot be made.
  static std::unique_ptr<Win32Window> create(HWND parent, EditorSize size, Handler& handler,
                                             const char** error);
  // Destroys the window unless someone else did. Not from inside Handler::destroyed.
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND window() const { return window_; }
  HWND parent() const { return parent_; }
  HDC dc() const { return dc_; }
  // False once the window is being destroyed; show, hide and resize then do nothing.
  bool alive() const { return window_ != nullptr && !destroying_; }

  void show();
  void hide();
  // Sizes below one pixel become one.
  void resize(EditorSize size);
  EditorSize size() const { return size_; }

 private:
  Win32Window(HWND parent, Handler& handler) : parent_(parent), handler_(handler) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND parent_;
  Handler& handler_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  EditorSize size_;
  bool destroying_ = false;
};

}  // namespace fw
