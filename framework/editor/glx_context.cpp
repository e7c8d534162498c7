/*
 * Picks a framebuffer configuration with a visual for the window, then makes and owns a GL context
 * for it. The fb_config from choose_glx_config goes to GlxContext::create, which tries a core
 * context, then a legacy one, and records which it got. Context creation, binding and swapping
 * each run under an XErrorTrap, so a refusal comes back as null or false.
 */
#include "framework/editor/glx_context.h"

#include "framework/editor/x11_errors.h"

#include <string_view>

namespace fw {
namespace {

bool has_extension(Display* display, int screen, std::string_view name) {
  const char* list = glXQueryExtensionsString(display, screen);
  if (list == nullptr) return false;
  // Match whole names only: one extension's name may begin another's.
  for (std::string_view rest(list); !rest.empty();) {
    const std::size_t end = rest.find(' ');
    // With no space left, end is npos and substr yields the whole rest, so the last name is
    // compared too before the loop breaks.
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// Null when the driver cannot or will not: the caller falls back to a legacy context.
GLXContext create_core(Display* display, GLXFBConfig config) {
  // Extensions are listed per screen, so the screen is read back from the configuration.
  int screen = 0;
  glXGetFBConfigAttrib(display, config, GLX_SCREEN, &screen);
  if (!has_extension(display, screen, "GLX_ARB_create_context_profile")) {
    return nullptr;
  }
  // GLX may return a non-null address even for a function the driver lacks, so this pointer means
  // something only after the extension check above.
  const auto create_attribs = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
  if (create_attribs == nullptr) return nullptr;
  // clang-format off
  const int attribs[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 3,
                         GLX_CONTEXT_MINOR_VERSION_ARB, 2,
                         GLX_CONTEXT_PROFILE_MASK_ARB, GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                         None};
  // clang-format on
  // A driver refusing the version answers with a protocol error (GLXBadFBConfig, BadMatch).
  XErrorTrap trap(display);
  GLXContext context = create_attribs(display, config, nullptr, True, attribs);
  // A handle can come back although the server refused the request, so the trap decides and the
  // handle is destroyed.
  if (trap.failed() && context != nullptr) {
    glXDestroyContext(display, context);
    return nullptr;
  }
  return context;
}

}  // namespace

std::optional<GlxConfig> choose_glx_config(Display* display, int screen) {
  // clang-format off
  const int attribs[] = {GLX_X_RENDERABLE, True,
                         GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                         GLX_RENDER_TYPE, GLX_RGBA_BIT,
                         GLX_DOUBLEBUFFER, True,
                         GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                         None};
  // clang-format on
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, screen, attribs, &count);
  if (configs == nullptr) return std::nullopt;
  std::optional<GlxConfig> chosen;
  for (int i = 0; i < count; ++i) {
    XVisualInfo* info = glXGetVisualFromFBConfig(display, configs[i]);
    if (info == nullptr) continue;
    const GlxConfig candidate{configs[i], info->visual, info->depth};
    // The Visual belongs to the Display, so the copied pointer outlives info.
    XFree(info);
    // The first configuration with a visual is the fallback. With a default depth of 24 and
    // candidates of depth 32, 24, 24, the first is kept and then replaced by the second, which
    // ends the search.
    if (!chosen) chosen = candidate;
    if (candidate.depth == DefaultDepth(display, screen)) {
      chosen = candidate;
      break;
    }
  }
  // This frees the array; the GLXFBConfig handles in it stay valid.
  XFree(configs);
  return chosen;
}

std::unique_ptr<GlxContext> GlxContext::create(Display* display, GLXFBConfig config,
                                               const char** error) {
  if (GLXContext core = create_core(display, config)) {
    return std::unique_ptr<GlxContext>(new GlxContext(display, core, true));
  }
  XErrorTrap trap(display);
  GLXContext legacy = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  if (trap.failed() || legacy == nullptr) {
    if (legacy != nullptr) glXDestroyContext(display, legacy);
    if (error != nullptr) *error = "cannot create a GL context";
    return nullptr;
  }
  return std::unique_ptr<GlxContext>(new GlxContext(display, legacy, false));
}

GlxContext::~GlxContext() {
  // GLX puts off destroying a context that is still current, so it is released first.
  if (glXGetCurrentContext() == context_) release();
  glXDestroyContext(display_, context_);
}

// Trapped: the host may destroy its window, and ours with it, before it tells us.
bool GlxContext::make_current(Window window) {
  XErrorTrap trap(display_);
  const bool made = glXMakeContextCurrent(display_, window, window, context_) == True;
  return made && !trap.failed();
}

void GlxContext::release() {
  glXMakeContextCurrent(display_, None, None, nullptr);
}

bool GlxContext::swap_buffers(Window window) {
  XErrorTrap trap(display_);
  glXSwapBuffers(display_, window);
  return !trap.failed();
}

}  // namespace fw
