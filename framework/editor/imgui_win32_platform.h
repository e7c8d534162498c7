// The Win32 platform half for ImGui 1.86, in the shape of the stock ImGui_ImplXxx backends, for one
// child window: install, handle each message, new_frame, shutdown. It reads the pointer from the
// messages themselves, never from GetCursorPos, and every pointer, button, wheel, key and text
// message goes into the shared InputQueue in the order it came (input_queue.h), so a slow frame
// loses no click and no digit. Left, right, middle, X1 and X2 are ImGui's buttons 0..4; the
// pointer is captured while a button is held, so a drag goes on outside the window. Keys use the
// X11 keysym slots (win32_key_map.h); WM_CHAR text goes to io.AddInputCharacter.
// The keyboard is shared with the host: the window takes the focus only while the page takes keys
// (KeyFocus) and hands it back to the window that had it; each key the page does not take is
// posted on to the host's window as it came, so the host's shortcuts still work over the editor.
// While the page takes keys, WM_GETDLGCODE asks for all of them, so a host dialog's navigation
// does not eat Tab, Enter or the arrows.
// [main] the window's thread.
#pragma once

#include <imgui.h>
#include <windows.h>

#include <cstdint>
#include <optional>

#include "framework/editor/editor_delegate.h"
#include "framework/editor/input_queue.h"

namespace fw {

class ImGuiWin32Platform {
 public:
  // `host`: the window ours was embedded into, where keys the page does not take go.
  ImGuiWin32Platform(HWND window, HWND host) : window_(window), host_(host) {}

  void install(ImGuiIO& io);
  void shutdown(ImGuiIO& io);

  // Whether the input of one more message fits the queue.
  bool has_room() const;
  // The message's result when it was one of the half's; nothing for the others.
  std::optional<LRESULT> handle(UINT message, WPARAM wparam, LPARAM lparam);
  // As the X11 half's new_frame; posts the keys the page does not take to the host's window.
  void new_frame(ImGuiIO& io, ImVec2 page_size, float scale, float delta_seconds, KeyFocus keys);
  bool input_waiting() const { return queue_.waiting(); }
  // A key the host handed over by a call of its own, judged the page's (InputQueue::offered_key).
  bool offer_key(int slot, bool down, std::uint8_t modifiers, ImWchar typed) {
    modifiers_ = modifiers;
    return queue_.offered_key(slot, down, modifiers, typed);
  }
  // After a frame: takes or hands back the keyboard focus for the keys the page took.
  void follow_key_focus(KeyFocus keys);
  // Shows `cursor` (ImGui::GetMouseCursor()) while the pointer is over the window.
  void update_cursor(ImGuiMouseCursor cursor);

 private:
  void pointer_at(LPARAM lparam);
  void handle_button(int index, bool down, LPARAM lparam);
  void handle_key(UINT message, WPARAM wparam, LPARAM lparam);
  void set_modifiers(std::uint8_t now);
  void release_buttons();
  void show_cursor() const;

  HWND window_;
  HWND host_;
  InputQueue queue_;
  unsigned buttons_held_ = 0;   // bit per ImGui button
  std::uint8_t modifiers_ = 0;  // as last queued
  bool tracking_leave_ = false;
  unsigned last_pressed_ = 0;  // the virtual key of the last key press, which WM_CHAR follows
  KeyFocus keys_ = KeyFocus::Host;
  HWND had_focus_ = nullptr;  // who had the focus when we took it
  ImGuiMouseCursor cursor_ = ImGuiMouseCursor_Arrow;
};

}  // namespace fw
