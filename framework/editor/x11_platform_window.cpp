/*
 * Joins an X11 child window, a GLX context and the input half into one editor window. No message
 * reaches it by callback: pump must be called to take events from the window and pass them to the
 * input half. drawing_ lives from begin_drawing to end_drawing.
 */
#include "framework/editor/x11_platform_window.h"

namespace fw {

std::unique_ptr<X11PlatformWindow> X11PlatformWindow::create(std::uintptr_t parent, EditorSize size,
                                                             const char** error) {
  std::unique_ptr<X11PlatformWindow> p(new X11PlatformWindow());
  p->window_ = X11Window::create(static_cast<Window>(parent), size, error);
  if (!p->window_) return nullptr;
  // The context is made from the window's own framebuffer configuration, so the two match.
  p->gl_ = GlxContext::create(p->window_->display(), p->window_->fb_config(), error);
  if (!p->gl_) return nullptr;
  if (!p->gl_->make_current(p->window_->window())) {
    *error = "the GL context cannot draw into the window";
    return nullptr;
  }
  p->input_ = std::make_unique<ImGuiX11Platform>(p->window_->display(), p->window_->window(),
                                                 static_cast<Window>(parent));
  return p;
}

X11PlatformWindow::~X11PlatformWindow() {
  // Made with the window's display, so it must go while the window is still there.
  drawing_.reset();
  input_.reset();
  gl_.reset();  // before the window it was made for
}

bool X11PlatformWindow::begin_drawing() {
  drawing_.emplace(window_->display());
  return true;
}

void X11PlatformWindow::end_drawing(bool present) {
  // Swaps while drawing_ still lives.
  if (present) gl_->swap_buffers(window_->window());
  drawing_.reset();
}

PlatformWindow::Events X11PlatformWindow::pump() {
  Events events;
  XEvent event;
  // Input waits in Xlib's queue while the platform's is full: frames make room.
  while (input_->has_room() && window_->next_event(event)) {
    if (event.type == Expose) events.exposed = true;
    // handle stands first in the condition, so the input half gets Expose events too.
    if (input_->handle(event) || event.type == Expose) events.frame_soon = true;
  }
  return events;
}

void X11PlatformWindow::after_frame(ImGuiMouseCursor cursor, KeyFocus keys) {
  input_->update_cursor(cursor);
  input_->follow_key_focus(keys);
}

}  // namespace fw
