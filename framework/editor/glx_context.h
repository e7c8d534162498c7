// The GL side of an editor window. The window's visual and the context come from one
// GLXFBConfig, or GLX refuses to make them current together. A core 3.2+ context is asked for
// first; a driver without GLX_ARB_create_context_profile gets a legacy one, and the GLSL version
// handed to ImGui's OpenGL3 renderer follows which one it got ("#version 150" or "#version 130").
// [gui] one thread at a time; a context is current on at most one thread.
#pragma once

#include <GL/glx.h>

#include <memory>
#include <optional>

namespace fw {

// An RGBA8, double-buffered, window-drawable configuration and the visual a window needs for it.
struct GlxConfig {
  GLXFBConfig fb_config = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
};

// Prefers a visual of the screen's default depth, so the window blends with its parent.
std::optional<GlxConfig> choose_glx_config(Display* display, int screen);

class GlxContext {
 public:
  // Null with *error set to a static message when no context can be made.
  static std::unique_ptr<GlxContext> create(Display* display, GLXFBConfig config,
                                            const char** error);
  // Releases the context first when it is current on this thread.
  ~GlxContext();
  GlxContext(const GlxContext&) = delete;
  GlxContext& operator=(const GlxContext&) = delete;

  // False when the window is gone (the host may destroy it before telling us).
  bool make_current(Window window);
  void release();
  bool swap_buffers(Window window);

  bool is_core() const { return core_; }
  const char* glsl_version() const { return core_ ? "#version 150" : "#version 130"; }

 private:
  GlxContext(Display* display, GLXContext context, bool core)
      : display_(display), context_(context), core_(core) {}

  Display* display_;
  GLXContext context_;
  bool core_;
};

}  // namespace fw
