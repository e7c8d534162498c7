// The X11/GLX half of the editor window: an X11Window on a private display connection inside the
// host's window, the GlxContext made for it (current on the opening thread from then on) and the
// X11 input half. The session waits on fd() beside its own wake-up.
// [gui] the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/editor/glx_context.h"
#include "framework/editor/imgui_x11_platform.h"
#include "framework/editor/platform_window.h"
#include "framework/editor/x11_errors.h"
#include "framework/editor/x11_window.h"

namespace fw {

class X11PlatformWindow final : public PlatformWindow {
 public:
  // A child of the X window `parent`, not mapped, with its context current. Null with the reason
  // in `error` when the display, the window or the context cannot be had.
  static std::unique_ptr<X11PlatformWindow> create(std::uintptr_t parent, EditorSize size,
                                                   const char** error);
  ~X11PlatformWindow() override;

  // The display connection's file descriptor, readable when X events wait.
  int fd() const { return window_->fd(); }

  const char* glsl_version() const override { return gl_->glsl_version(); }
  bool begin_drawing() override;
  void end_drawing(bool present) override;

  EditorSize size() const override { return window_->size(); }
  void resize(EditorSize size) override { window_->resize(size); }
  void show() override { window_->show(); }
  void hide() override { window_->hide(); }

  void install(ImGuiIO& io) override { input_->install(io); }
  void shutdown(ImGuiIO& io) override { input_->shutdown(io); }
  Events pump() override;
  void new_frame(ImGuiIO& io, ImVec2 page_size, float scale, float step, KeyFocus keys) override {
    input_->new_frame(io, page_size, scale, step, keys);
  }
  bool input_waiting() const override { return input_->input_waiting(); }
  bool offer_key(int slot, bool down, std::uint8_t modifiers, ImWchar typed) override {
    return input_->offer_key(slot, down, modifiers, typed);
  }
  void after_frame(ImGuiMouseCursor cursor, KeyFocus keys) override;

 private:
  X11PlatformWindow() = default;

  std::unique_ptr<X11Window> window_;
  std::unique_ptr<GlxContext> gl_;
  std::unique_ptr<ImGuiX11Platform> input_;
  // While drawing: the host may destroy its window, and ours with it, before it closes the editor.
  std::optional<XErrorTrap> drawing_;
};

}  // namespace fw
