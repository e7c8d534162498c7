// The Win32/WGL half of the editor window: a Win32Window inside the host's HWND, the WglContext
// made for its DC and the Win32 input half. Messages arrive through the host's message loop; the
// session driving the frames (a Driver) hears of each: a timer tick, input, and the window's end.
// When input finds the queue full, the Driver is asked for a frame first, which makes room, so no
// input is lost when frames fall behind.
// [main] the thread of the host's window.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/editor/imgui_win32_platform.h"
#include "framework/editor/platform_window.h"
#include "framework/editor/wgl_context.h"
#include "framework/editor/win32_window.h"

namespace fw {

class Win32PlatformWindow final : public PlatformWindow, Win32Window::Handler {
 public:
  class Driver {
   public:
    // A tick of the window's timer, or input or an exposure that may want a frame now.
    virtual void tick() = 0;
    // Draw a frame now: the input queue is full.
    virtual void make_room() = 0;
    // The host destroys the window: the last moment GL can be made current in it.
    virtual void destroyed() = 0;

   protected:
    ~Driver() = default;
  };

  // Ticks at least this often while the window lives.
  static constexpr unsigned kTimerMilliseconds = 10;

  // A child of the HWND `parent`, not shown. Null with the reason in `error`.
  static std::unique_ptr<Win32PlatformWindow> create(std::uintptr_t parent, EditorSize size,
                                                     Driver& driver, const char** error);
  ~Win32PlatformWindow() override;

  HWND window() const { return window_->window(); }
  // False once the host destroyed the window.
  bool alive() const { return window_->alive(); }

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
  explicit Win32PlatformWindow(Driver& driver) : driver_(driver) {}
  std::optional<LRESULT> message(UINT message, WPARAM wparam, LPARAM lparam) override;
  void destroyed() override;

  Driver& driver_;
  std::unique_ptr<Win32Window> window_;
  std::unique_ptr<WglContext> gl_;
  std::unique_ptr<ImGuiWin32Platform> input_;
  Events events_;  // since the last pump
};

}  // namespace fw
