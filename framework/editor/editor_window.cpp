#include "framework/editor/editor_window.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "framework/editor/draw_fingerprint.h"
#include "framework/editor/editor_scale.h"
#include "framework/editor/frame_lock.h"
#include "framework/editor/glx_context.h"
#include "framework/editor/imgui_x11_platform.h"
#include "framework/editor/resize_grip.h"
#include "framework/editor/x11_errors.h"
#include "framework/editor/x11_window.h"

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

// Longest time step handed to ImGui: after a pause (a hidden window) the first frame must not
// look like a long press.
constexpr float kMaxStep = 0.1f;

// The page's extent in a window side of `physical` pixels. The renderer truncates extent × scale
// to whole pixels for its viewport: nudged up where that would leave the last pixel undrawn.
float page_extent(std::uint32_t physical, float scale) {
  float extent = static_cast<float>(physical) / scale;
  while (static_cast<std::uint32_t>(extent * scale) < physical) {
    extent = std::nextafter(extent, FLT_MAX);
  }
  return extent;
}

// Rasterises the page's fonts for `scale`; when their atlas would outgrow the largest texture the
// GL takes, for a smaller scale, whose text the renderer then magnifies: soft, but readable.
bool build_fonts(ImGuiIO& io, EditorDelegate& delegate, float scale) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  for (float density = scale;; density = std::max(1.0f, density / 2)) {
    io.Fonts->Clear();
    const bool built = delegate.build(io, density) && (io.Fonts->IsBuilt() || io.Fonts->Build());
    if (built && io.Fonts->TexWidth <= largest && io.Fonts->TexHeight <= largest) return true;
    if (density == 1.0f) return built;
  }
}

}  // namespace

struct EditorWindow::Parts {
  std::unique_ptr<X11Window> window;
  std::unique_ptr<GlxContext> gl;
  std::unique_ptr<ImGuiX11Platform> platform;
  ImGuiContext* imgui = nullptr;
  bool renderer = false;
  float scale = 1;                 // physical pixels per page unit
  KeyFocus keys = KeyFocus::Host;  // what the last drawn frame's page took
  ResizeGrip grip;
  Clock::time_point last_frame = Clock::now();
  // What the screen shows; stale after an exposure, a resize or a show.
  std::uint64_t shown = 0;
  bool stale = true;

  ~Parts() {
    if (imgui != nullptr) {
      const std::lock_guard lock(imgui_frame_lock());
      ImGui::SetCurrentContext(imgui);
      if (renderer) ImGui_ImplOpenGL3_Shutdown();
      if (platform) platform->shutdown(ImGui::GetIO());
      ImGui::DestroyContext(imgui);
    }
    platform.reset();
    gl.reset();
    window.reset();
  }
};

std::unique_ptr<EditorWindow> EditorWindow::open(unsigned long parent, EditorDelegate& delegate,
                                                 float scale, const char** error) {
  auto parts = std::make_unique<Parts>();
  parts->scale = scale;
  parts->window = X11Window::create(parent, to_physical(delegate.size(), scale), error);
  if (!parts->window) return nullptr;
  parts->gl = GlxContext::create(parts->window->display(), parts->window->fb_config(), error);
  if (!parts->gl) return nullptr;
  if (!parts->gl->make_current(parts->window->window())) {
    *error = "the GL context cannot draw into the window";
    return nullptr;
  }
  parts->platform =
      std::make_unique<ImGuiX11Platform>(parts->window->display(), parts->window->window(), parent);

  const std::lock_guard lock(imgui_frame_lock());
  IMGUI_CHECKVERSION();
  parts->imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(parts->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // never write imgui.ini into the host's working directory
  io.LogFilename = nullptr;
  io.ConfigDragClickToInputText = true;
  parts->platform->install(io);
  if (!build_fonts(io, delegate, scale)) {
    *error = "the editor page could not be built";
    return nullptr;
  }
  parts->renderer = ImGui_ImplOpenGL3_Init(parts->gl->glsl_version());
  if (!parts->renderer) {
    *error = "the OpenGL renderer could not start";
    return nullptr;
  }
  return std::unique_ptr<EditorWindow>(new EditorWindow(std::move(parts), delegate));
}

EditorWindow::EditorWindow(std::unique_ptr<Parts> parts, EditorDelegate& delegate)
    : parts_(std::move(parts)), delegate_(delegate) {}

EditorWindow::~EditorWindow() = default;

int EditorWindow::fd() const {
  return parts_->window->fd();
}

bool EditorWindow::pump() {
  bool wanted = false;
  XEvent event;
  // Input waits in Xlib's queue while the platform's is full: frames make room.
  while (parts_->platform->has_room() && parts_->window->next_event(event)) {
    if (event.type == Expose) invalidate();
    if (parts_->platform->handle(event) || event.type == Expose) wanted = true;
  }
  return wanted;
}

EditorWindow::Frame EditorWindow::draw(GestureSink& gestures) {
  Parts& p = *parts_;
  const EditorSize size = p.window->size();  // physical
  const ImVec2 page_size(page_extent(size.width, p.scale), page_extent(size.height, p.scale));
  const Clock::time_point now = Clock::now();
  const float step =
      std::clamp(std::chrono::duration<float>(now - p.last_frame).count(), 1e-4f, kMaxStep);
  p.last_frame = now;

  // The host may destroy its window, and ours with it, before it closes the editor.
  XErrorTrap trap(p.window->display());
  Frame frame;
  ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;
  bool render = false;
  {
    const std::lock_guard lock(imgui_frame_lock());
    ImGui::SetCurrentContext(p.imgui);
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->IsBuilt()) return frame;  // a rescale found no fonts: nothing can be drawn
    p.platform->new_frame(io, page_size, p.scale, step, p.keys);
    // The renderer maps page units to physical pixels, scaling its projection and clip rects.
    io.DisplayFramebufferScale = ImVec2(p.scale, p.scale);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    const PageFrame page = delegate_.frame(gestures);
    frame.next_wait = page.next_wait;
    frame.keys = page.keys;
    p.keys = page.keys;
    frame.resize_request = p.grip.frame(to_page(size, p.scale), delegate_.min_size());
    ImGui::Render();
    cursor = ImGui::GetMouseCursor();
    const std::uint64_t fingerprint = draw_fingerprint(*ImGui::GetDrawData());
    render = p.stale || fingerprint != p.shown;
    if (render) {
      glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      p.shown = fingerprint;
      p.stale = false;
    }
  }
  p.platform->update_cursor(cursor);
  p.platform->follow_key_focus(frame.keys);
  if (render) p.gl->swap_buffers(p.window->window());
  return frame;
}

void EditorWindow::resize(EditorSize size) {
  parts_->window->resize(size);
  invalidate();
}

void EditorWindow::rescale(float scale) {
  Parts& p = *parts_;
  p.scale = scale;
  {
    const std::lock_guard lock(imgui_frame_lock());
    ImGui::SetCurrentContext(p.imgui);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    if (build_fonts(ImGui::GetIO(), delegate_, scale)) ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  invalidate();
}

bool EditorWindow::input_waiting() const {
  return parts_->platform->input_waiting();
}

void EditorWindow::invalidate() {
  parts_->stale = true;
}

void EditorWindow::show() {
  parts_->window->show();
  invalidate();
}

void EditorWindow::hide() {
  parts_->window->hide();
}

EditorSize EditorWindow::size() const {
  return parts_->window->size();
}

}  // namespace fw
