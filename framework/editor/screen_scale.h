// The scale the desktop draws at, for hosts that call no set_scale: physical pixels per page unit,
// within the editor's 1..4; 1 when the system cannot say. One definition per window system
// (x11_screen_scale.cpp, win32_screen_scale.cpp). [any]
#pragma once

namespace fw {

double screen_scale();

}  // namespace fw
