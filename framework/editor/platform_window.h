// The seam between the editor window, which every window system shares (the page, its ImGui
// context, the OpenGL3 renderer, the grip, the frame logic: editor_window.h), and one window
// system's half: the child window inside the host's window, the GL context that draws into it and
// the ImGui platform half that feeds the shared input queue (input_queue.h). One half per window
// system, in files named after it: x11_platform_window.h, win32_platform_window.h.
// [gui] the thread that opened the window, the only one that ever makes its context current.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "framework/editor/editor_delegate.h"

namespace fw {

class PlatformWindow {
 public:
  // What the window system said since the last pump.
  struct Events {
    bool frame_soon = false;  // input came, or the window was exposed
    bool exposed = false;     // the screen lost what it showed: draw even an unchanged picture
  };

  virtual ~PlatformWindow() = default;

  // The "#version" line for ImGui's OpenGL3 renderer, after the context the driver gave.
  virtual const char* glsl_version() const = 0;
  // Makes the context current on this thread; false when the window is gone (the host may
  // destroy its window, and ours with it, before it closes the editor). end_drawing presents the
  // picture when `present`, and makes current again what was current before begin_drawing.
  virtual bool begin_drawing() = 0;
  virtual void end_drawing(bool present) = 0;

  // Physical pixels.
  virtual EditorSize size() const = 0;
  virtual void resize(EditorSize size) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;

  // The ImGui platform half, in the shape of the stock backends.
  virtual void install(ImGuiIO& io) = 0;
  virtual void shutdown(ImGuiIO& io) = 0;
  // Takes the window system's waiting events while the input queue has room.
  virtual Events pump() = 0;
  // Hands ImGui this frame's share of the input queue, with io.DisplaySize = `page_size`, pointer
  // positions in page units (physical / `scale`) and a positive time step; `keys` is what the last
  // drawn frame's page took. Keys the page does not take go on to the host's window.
  virtual void new_frame(ImGuiIO& io, ImVec2 page_size, float scale, float step, KeyFocus keys) = 0;
  // Input that the last frame could not show yet: the next frame should follow at once.
  virtual bool input_waiting() const = 0;
  // A key the host handed over by a call of its own rather than to the window, already judged the
  // page's; `slot` indexes io.KeysDown (-1 for none), `typed` is its character (0 for none).
  // False when the input queue is full.
  virtual bool offer_key(int slot, bool down, std::uint8_t modifiers, ImWchar typed) = 0;
  // After a frame, outside ImGui: shows the cursor it asked for and holds or gives back the
  // keyboard for the keys its page took.
  virtual void after_frame(ImGuiMouseCursor cursor, KeyFocus keys) = 0;
};

}  // namespace fw
