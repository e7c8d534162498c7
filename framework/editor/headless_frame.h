// An ImGui context with no window, for tests of page code: synthetic pointer and key input, whole
// frames (NewFrame, the page, Render) and the draw data they leave. Each call makes its own
// context current first, so several can live side by side. [the test's thread]
#pragma once

#include <imgui.h>

#include <functional>

namespace fw {

class HeadlessFrame {
 public:
  using Setup = std::function<void(ImGuiIO& io)>;
  using Draw = std::function<void()>;

  // `setup` adds fonts and installs a theme, as an editor's build step does; the atlas is built
  // after it.
  explicit HeadlessFrame(const Setup& setup = {}, ImVec2 display = {1040, 650});
  ~HeadlessFrame();
  HeadlessFrame(const HeadlessFrame&) = delete;
  HeadlessFrame& operator=(const HeadlessFrame&) = delete;

  ImGuiIO& io();
  ImGuiContext* context() const { return context_; }
  void set_display(ImVec2 size);

  // Input for the next frame. Keys are ImGuiKey_ values or Latin-1 characters.
  void move(ImVec2 pos);
  void leave();  // the pointer leaves the window
  void press(int button = 0);
  void release(int button = 0);
  void key_down(int key);
  void key_up(int key);
  void shift(bool down);

  // One frame of `draw` between NewFrame and Render; time advances by `seconds`.
  void frame(const Draw& draw, float seconds = 1.0f / 60.0f);
  // Up, down and up again at `pos`: three frames.
  void click(ImVec2 pos, const Draw& draw);
  // A key held for one frame and released in the next: two frames.
  void tap(int key, const Draw& draw);

  // What the last frame drew.
  const ImDrawData& draw_data();

 private:
  void make_current() const;

  ImGuiContext* context_ = nullptr;
};

// A key index of io.KeysDown for an ImGuiKey_ value or a Latin-1 character, as the X11 platform
// maps them.
int headless_key_index(int key);

}  // namespace fw
