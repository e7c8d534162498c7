// One open editor window and everything drawn into it, on any window system: the platform half
// (the child window in the host's window, its GL context and input: platform_window.h), and
// above it its own ImGui context, font atlas and OpenGL3 renderer, the page and the resize grip.
// Thread-agnostic, but every call after open must come from the thread that opened it, which is
// the only one that ever makes its GL context current.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "framework/editor/editor_delegate.h"
#include "framework/editor/platform_window.h"

namespace fw {

class EditorWindow {
 public:
  struct Frame {
    std::chrono::milliseconds next_wait{40};   // the page's longest wait before the next frame
    std::optional<EditorSize> resize_request;  // the grip asks for this size, in page units
    KeyFocus keys = KeyFocus::Host;            // what the page takes the keyboard for
  };

  // Draws into `platform`, which must outlive it, made at the delegate's size in page units times
  // `scale` physical pixels per unit, and runs the delegate's build step. Nothing on failure, with
  // the reason in `error`.
  static std::unique_ptr<EditorWindow> open(PlatformWindow& platform, EditorDelegate& delegate,
                                            float scale, const char** error);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Takes the window system's waiting events while the input queue has room; true when one of
  // them asks for a frame soon (input, exposure).
  bool pump();
  // Input that earlier frames could not show yet: the next frame should follow at once.
  bool input_waiting() const;
  // Runs one frame of the page; the screen is drawn only when the picture differs from what it
  // shows, or after invalidate.
  Frame draw(GestureSink& gestures);
  // The next frame draws even an unchanged picture (the window was exposed, resized or shown).
  void invalidate();

  // Physical pixels.
  void resize(EditorSize size);
  // Draws at `scale` from the next frame on, with the fonts rasterised for it.
  void rescale(float scale);
  void show();
  void hide();
  EditorSize size() const;

 private:
  struct Parts;
  explicit EditorWindow(std::unique_ptr<Parts> parts, EditorDelegate& delegate);

  std::unique_ptr<Parts> parts_;
  EditorDelegate& delegate_;
};

}  // namespace fw
