// The editor's X11 child window inside the host's window. It talks to the server over a private
// Display connection, so the host's connection and event queue are never touched and the window
// may live on any one thread. The window is made with the visual of the GLX configuration it
// keeps, so a GlxContext made from fb_config() can draw into it. _XEMBED_INFO tells embedders
// (version 0) whether the window wants to be mapped.
// [gui] one thread at a time.
#pragma once

#include "framework/editor/editor_delegate.h"
#include "framework/editor/glx_context.h"

#include <X11/Xlib.h>

#include <memory>

namespace fw {

class X11Window {
 public:
  // A child of `parent` at (0, 0), not mapped. Null with *error set to a static message when the
  // display cannot be opened, `parent` is no window, or no GL visual fits; a bad XID is caught,
  // never reported to the process-wide error handler.
  static std::unique_ptr<X11Window> create(unsigned long parent, EditorSize size,
                                           const char** error);
  // Destroy every GlxContext made for this window first.
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  Display* display() const { return display_; }
  Window window() const { return window_; }
  GLXFBConfig fb_config() const { return config_.fb_config; }

  // False when the window is gone: the host may destroy its own, and ours with it, first.
  bool show();
  bool hide();
  // Sizes below one pixel become one: X has no empty windows.
  bool resize(EditorSize size);
  EditorSize size() const { return size_; }

  // The connection's file descriptor: readable when events may be waiting.
  int fd() const { return ConnectionNumber(display_); }
  // The next queued event without waiting; false when none is queued.
  bool next_event(XEvent& event);
  void flush();

 private:
  X11Window() = default;
  bool open(unsigned long parent, EditorSize size, const char** error);
  void set_xembed_mapped(bool mapped);

  Display* display_ = nullptr;
  Window window_ = 0;
  Colormap colormap_ = 0;
  Atom xembed_info_ = 0;
  GlxConfig config_;
  EditorSize size_;
};

}  // namespace fw
