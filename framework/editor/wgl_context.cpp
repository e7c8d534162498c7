/*
 * Makes an OpenGL context for a window's DC and switches it in and out around each frame. The
 * stages of create build on one another: a pixel format on the DC, a legacy context made current,
 * and through that the entry points for a core context. The choice made there is kept with the
 * object. begin saves the thread's current DC and context and end puts them back; there is one
 * saved pair per object, so begin and end must alternate and not nest.
 */
#include "framework/editor/wgl_context.h"

#include <GL/gl.h>

#include <cstdio>

namespace fw {
namespace {

// WGL_ARB_create_context and WGL_ARB_create_context_profile, from the Khronos registry.
constexpr int kContextMajorVersion = 0x2091;
constexpr int kContextMinorVersion = 0x2092;
constexpr int kContextProfileMask = 0x9126;
constexpr int kContextCoreProfileBit = 0x0001;

using CreateContextAttribs = HGLRC(WINAPI*)(HDC, HGLRC, const int*);
using SwapInterval = BOOL(WINAPI*)(int);

// The descriptor is a wish: ChoosePixelFormat returns the index of the nearest format, or 0.
// wglCreateContext needs the format set on the DC, so this comes first.
bool set_pixel_format(HDC dc) {
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof(wanted);
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = 32;
  wanted.cAlphaBits = 8;
  wanted.iLayerType = PFD_MAIN_PLANE;
  const int format = ChoosePixelFormat(dc, &wanted);
  if (format == 0) return false;
  PIXELFORMATDESCRIPTOR chosen{};
  DescribePixelFormat(dc, format, sizeof(chosen), &chosen);
  return SetPixelFormat(dc, format, &chosen) != FALSE;
}

// The major and minor version of the current context, 0.0 when it says nothing readable.
int gl_version() {
  // Needs a current context, else the string is null. "4.6.0 name" reads as 46 and "3.0" as 30,
  // which just passes the check in create; text that does not begin with two numbers gives 0 and
  // fails it.
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  int minor = 0;
  if (text == nullptr || std::sscanf(text, "%d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}

// wglGetProcAddress finds extension functions only while a context is current and returns null for
// one the driver lacks, so callers test the result before the call.
template <typename Function>
Function wgl_function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// Makes current what was current when it was made.
class KeepCurrent {
 public:
  KeepCurrent() : dc_(wglGetCurrentDC()), context_(wglGetCurrentContext()) {}
  ~KeepCurrent() { wglMakeCurrent(dc_, context_); }
  KeepCurrent(const KeepCurrent&) = delete;
  KeepCurrent& operator=(const KeepCurrent&) = delete;

 private:
  HDC dc_;
  HGLRC context_;
};

}  // namespace

std::unique_ptr<WglContext> WglContext::create(HDC dc, const char** error) {
  // Declared first, so it is destroyed last, on the error returns and on success alike: the new
  // context is not left current for the host.
  const KeepCurrent keep;
  if (!set_pixel_format(dc)) {
    *error = "no GL pixel format fits the editor window";
    return nullptr;
  }
  HGLRC legacy = wglCreateContext(dc);
  if (legacy == nullptr || wglMakeCurrent(dc, legacy) == FALSE) {
    if (legacy != nullptr) wglDeleteContext(legacy);
    *error = "cannot create a GL context";
    return nullptr;
  }
  HGLRC context = legacy;
  bool core = false;
  if (auto create_attribs = wgl_function<CreateContextAttribs>("wglCreateContextAttribsARB")) {
    const int attributes[] = {
        kContextMajorVersion,   3, kContextMinorVersion, 2, kContextProfileMask,
        kContextCoreProfileBit, 0};
    if (HGLRC made = create_attribs(dc, nullptr, attributes)) {
      // The legacy context is given up only once the new one has proved it can be made current.
      if (wglMakeCurrent(dc, made) != FALSE) {
        wglDeleteContext(legacy);
        context = made;
        core = true;
      } else {
        wglDeleteContext(made);
        // Back to the legacy context, since gl_version and wglSwapIntervalEXT below work on the
        // current one.
        wglMakeCurrent(dc, legacy);
      }
    }
  }
  // A core context was asked for as 3.2, so only the legacy one has its version checked.
  if (!core && gl_version() < 30) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    *error = "the GL driver is older than OpenGL 3.0";
    return nullptr;
  }
  if (auto swap_interval = wgl_function<SwapInterval>("wglSwapIntervalEXT")) swap_interval(0);
  return std::unique_ptr<WglContext>(new WglContext(context, core));
}

WglContext::~WglContext() {
  if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context_);
}

bool WglContext::begin(HDC dc) {
  before_dc_ = wglGetCurrentDC();
  before_context_ = wglGetCurrentContext();
  if (wglMakeCurrent(dc, context_) != FALSE) return true;
  // A failed wglMakeCurrent can leave the thread with no context, so the saved one is put back
  // here; after false no end is needed.
  wglMakeCurrent(before_dc_, before_context_);
  return false;
}

void WglContext::end(HDC dc, bool present) {
  if (present) SwapBuffers(dc);
  wglMakeCurrent(before_dc_, before_context_);
}

}  // namespace fw
