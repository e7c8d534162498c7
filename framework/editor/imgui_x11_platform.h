// The X11 platform half for ImGui 1.86, in the shape of the stock ImGui_ImplXxx backends, for one
// window: install, handle each event, new_frame, shutdown. 1.86 has no input queue: ImGui samples
// io once per frame, so a press and release between two frames would be lost. Each button and
// key is therefore latched: a press since the last frame is shown down for one frame, and a
// release followed by a new press is shown up for one frame first, so no click is merged away.
// X buttons 1, 3, 2 are ImGui's 0, 1, 2; 4/5 the wheel, 6/7 the horizontal wheel (positive is
// up and left, as in ImGui). Keys use their unshifted keysym (key_map.h); typed Latin-1 text
// goes to io.AddInputCharacter.
// [gui] the thread that owns the window's Display. The Display and window outlive the platform.
#pragma once

#include <imgui.h>

#include <X11/Xlib.h>

#include <array>
#include <optional>
#include <vector>

namespace fw {

class ImGuiX11Platform {
 public:
  ImGuiX11Platform(Display* display, Window window);
  // Frees the cursors it made.
  ~ImGuiX11Platform();
  ImGuiX11Platform(const ImGuiX11Platform&) = delete;
  ImGuiX11Platform& operator=(const ImGuiX11Platform&) = delete;

  // The key map and backend fields; turns on detectable auto-repeat, so a held key sends presses
  // only and the latch sees no release between them.
  void install(ImGuiIO& io);
  void shutdown(ImGuiIO& io);

  // True when the event was input. A button press takes the keyboard focus: a child window in a
  // host gets no keys otherwise.
  bool handle(const XEvent& event);
  // Writes the input latched since the last call, the display size and the time step (made
  // positive, as NewFrame requires).
  void new_frame(ImGuiIO& io, ImVec2 display_size, float delta_seconds);
  // Shows `cursor` over the window (ImGui::GetMouseCursor()); X is asked only when it changes.
  void update_cursor(ImGuiMouseCursor cursor);

 private:
  struct Latch {
    bool held = false;      // as the server last said
    bool pressed = false;   // a press since the last frame
    bool released = false;  // a release since the last frame
    bool shown = false;     // what the last frame showed

    // Returns true for a new press or release.
    bool set(bool down);
    bool next_frame();
  };
  static constexpr int kButtons = 5;
  static constexpr int kKeys = 512;
  enum Modifier { kShift, kCtrl, kAlt, kSuper, kModifiers };

  void handle_button(const XButtonEvent& event, bool down);
  void handle_key(const XKeyEvent& event, bool down);
  void set_modifiers(unsigned int state);
  void release_keys();
  Cursor cursor_for(ImGuiMouseCursor cursor);

  Display* display_;
  Window window_;
  ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
  // Where the first button press and release not yet shown happened: the frame that shows the
  // press or the release shows it there, even when the pointer moved on before that frame began,
  // so a click is never taken off its button by a slow frame.
  std::optional<ImVec2> press_at_;
  std::optional<ImVec2> release_at_;
  float wheel_ = 0;
  float wheel_h_ = 0;
  std::array<Latch, kButtons> buttons_{};
  std::array<Latch, kKeys> keys_{};
  // The slot each keycode pressed, so its release frees that slot even when Shift or NumLock
  // changed in between. -1: not pressed.
  std::array<int, 256> slot_of_keycode_{};
  std::array<Latch, kModifiers> modifiers_{};
  std::vector<ImWchar> typed_;
  std::array<Cursor, ImGuiMouseCursor_COUNT + 1> cursors_{};  // by ImGuiMouseCursor + 1
  ImGuiMouseCursor cursor_shown_ = ImGuiMouseCursor_COUNT;    // none defined yet
};

}  // namespace fw
