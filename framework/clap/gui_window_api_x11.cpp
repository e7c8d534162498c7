/*
 * Names the X11 window API and reads a window's id as an integer.
 */
#include "framework/clap/gui_window_api.h"

namespace fw {

const char* editor_window_api() {
  return CLAP_WINDOW_API_X11;
}

std::uintptr_t parent_handle(const clap_window_t& window) {
  return static_cast<std::uintptr_t>(window.x11);
}

}  // namespace fw
