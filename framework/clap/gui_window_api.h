// The window API the editor embeds into on this system ("x11" or "win32") and the host's window
// handle in a clap_window_t of it, as the editor session takes it. One definition per system
// (gui_window_api_x11.cpp, gui_window_api_win32.cpp). [any]
#pragma once

#include <clap/ext/gui.h>

#include <cstdint>

namespace fw {

const char* editor_window_api();
// 0 when the window names no window.
std::uintptr_t parent_handle(const clap_window_t& window);

}  // namespace fw
