// The GL side of a Win32 editor window. The window's DC gets an RGBA8 double-buffered pixel format,
// then a legacy context, through which a core 3.2 context is asked for
// (WGL_ARB_create_context_profile); a driver without it keeps the legacy one when that is GL 3.0
// or newer, and the GLSL version handed to ImGui's OpenGL3 renderer follows ("#version 150" or
// "#version 130"). Vsync is off (WGL_EXT_swap_control): frames run on the host's thread, which
// must never wait for the screen.
// The host may draw with GL on the same thread, so the context is current only between begin and
// end, and whatever was current before comes back.
// [main] the thread that made it.
#pragma once

#include <windows.h>

#include <memory>

namespace fw {

class WglContext {
 public:
  // Null with *error set to a static message when the DC takes no fitting pixel format or no
  // GL 3.0 context can be made.
  static std::unique_ptr<WglContext> create(HDC dc, const char** error);
  ~WglContext();
  WglContext(const WglContext&) = delete;
  WglContext& operator=(const WglContext&) = delete;

  // False when the context cannot be made current on `dc` (the window is gone).
  bool begin(HDC dc);
  // Presents the back buffer of `dc` when `present`; makes current what was before begin.
  void end(HDC dc, bool present);

  bool is_core() const { return core_; }
  const char* glsl_version() const { return core_ ? "#version 150" : "#version 130"; }

 private:
  WglContext(HGLRC context, bool core) : context_(context), core_(core) {}

  HGLRC context_;
  bool core_;
  HDC before_dc_ = nullptr;
  HGLRC before_context_ = nullptr;
};

}  // namespace fw
