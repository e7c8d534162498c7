/*
 * Names the Win32 window API and reads a window's handle as an integer.
 */
#include "framework/clap/gui_window_api.h"

namespace fw {

const char* editor_window_api() {
  return CLAP_WINDOW_API_WIN32;
}

std::uintptr_t parent_handle(const clap_window_t& window) {
  return reinterpret_cast<std::uintptr_t>(window.win32);
}

}  // namespace fw
