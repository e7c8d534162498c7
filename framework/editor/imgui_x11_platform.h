// The X11 platform half for ImGui 1.86, in the shape of the stock ImGui_ImplXxx backends, for one
// window: install, handle each event, new_frame, shutdown. Every pointer, button, wheel, key and
// text event goes into an InputQueue in the order it came, and each frame shows what the queue
// lets through (input_queue.h). X buttons 1, 3, 2 are ImGui's 0, 1, 2; 4/5 the wheel, 6/7 the
// horizontal wheel (positive is up and left, as in ImGui). Keys use their unshifted keysym
// (key_map.h); typed Latin-1 text goes to io.AddInputCharacter.
// The keyboard is shared with the host: the window selects key events (they come while the pointer
// is over it and the host's window or PointerRoot has the focus), and each key the page does not
// take (KeyFocus) is sent on to the host's window as it came, so the host's shortcuts still work
// over the editor. The window holds the X focus only while the page takes keys (x11_key_focus.h).
// [gui] the thread that owns the window's Display. The Display and window outlive the platform.
#pragma once

#include <imgui.h>

#include <X11/Xlib.h>

#include <array>
#include <cstdint>

#include "framework/editor/editor_delegate.h"
#include "framework/editor/input_queue.h"
#include "framework/editor/x11_key_focus.h"

namespace fw {

class ImGuiX11Platform {
 public:
  // `host`: the window ours was embedded into, where keys the page does not take go.
  ImGuiX11Platform(Display* display, Window window, Window host);
  // Frees the cursors it made.
  ~ImGuiX11Platform();
  ImGuiX11Platform(const ImGuiX11Platform&) = delete;
  ImGuiX11Platform& operator=(const ImGuiX11Platform&) = delete;

  // The key map and backend fields; turns on detectable auto-repeat, so a held key sends presses
  // only and no release comes between them.
  void install(ImGuiIO& io);
  void shutdown(ImGuiIO& io);

  // Whether the input of one more event fits the queue. While it does not, leave the next events
  // in Xlib's queue: frames make room.
  bool has_room() const;
  // True when the event was input.
  bool handle(const XEvent& event);
  // Hands ImGui this frame's share of the queue, with pointer positions in page units (physical
  // pixels / `scale`), io.DisplaySize = `page_size` and a positive time step; `keys` is what the
  // last drawn frame's page took. Sends the keys the page does not take to the host's window.
  void new_frame(ImGuiIO& io, ImVec2 page_size, float scale, float delta_seconds, KeyFocus keys);
  // Input the last frame could not show yet: the next frame should follow at once.
  bool input_waiting() const { return queue_.waiting(); }
  // A key the host handed over by a call of its own, judged the page's (InputQueue::offered_key).
  bool offer_key(int slot, bool down, std::uint8_t modifiers, ImWchar typed) {
    modifiers_ = modifiers;
    return queue_.offered_key(slot, down, modifiers, typed);
  }
  // After a frame: holds or gives back the X keyboard focus for the keys the page took.
  void follow_key_focus(KeyFocus keys);
  // Shows `cursor` over the window (ImGui::GetMouseCursor()); X is asked only when it changes.
  void update_cursor(ImGuiMouseCursor cursor);

 private:
  void handle_button(const XButtonEvent& event, bool down);
  void handle_key(const XKeyEvent& event, bool down);
  void set_modifiers(unsigned int state);
  bool focus_is_ours() const;
  void send_to_host();
  Cursor cursor_for(ImGuiMouseCursor cursor);

  Display* display_;
  Window window_;
  Window host_;
  Window root_ = None;  // of the last key event, for the ones sent on
  InputQueue queue_;
  X11KeyFocus key_focus_;
  unsigned buttons_held_ = 0;   // bit per ImGui button, as the server last said
  std::uint8_t modifiers_ = 0;  // as last queued
  // The slot each keycode pressed, so its release frees that slot even when Shift or NumLock
  // changed in between. -1: not pressed.
  std::array<int, 256> slot_of_keycode_{};
  std::array<Cursor, ImGuiMouseCursor_COUNT + 1> cursors_{};  // by ImGuiMouseCursor + 1
  ImGuiMouseCursor cursor_shown_ = ImGuiMouseCursor_COUNT;    // none defined yet
};

}  // namespace fw
