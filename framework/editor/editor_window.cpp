#include "framework/editor/editor_window.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <mutex>

#include "framework/editor/draw_fingerprint.h"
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

}  // namespace

struct EditorWindow::Parts {
  std::unique_ptr<X11Window> window;
  std::unique_ptr<GlxContext> gl;
  std::unique_ptr<ImGuiX11Platform> platform;
  ImGuiContext* imgui = nullptr;
  bool renderer = false;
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
                                                 const char** error) {
  auto parts = std::make_unique<Parts>();
  parts->window = X11Window::create(parent, delegate.size(), error);
  if (!parts->window) return nullptr;
  parts->gl = GlxContext::create(parts->window->display(), parts->window->fb_config(), error);
  if (!parts->gl) return nullptr;
  if (!parts->gl->make_current(parts->window->window())) {
    *error = "the GL context cannot draw into the window";
    return nullptr;
  }
  parts->platform =
      std::make_unique<ImGuiX11Platform>(parts->window->display(), parts->window->window());

  const std::lock_guard lock(imgui_frame_lock());
  IMGUI_CHECKVERSION();
  parts->imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(parts->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // never write imgui.ini into the host's working directory
  io.LogFilename = nullptr;
  io.ConfigDragClickToInputText = true;
  parts->platform->install(io);
  if (!delegate.build(io, 1.0f) || !io.Fonts->Build()) {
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
  while (parts_->window->next_event(event)) {
    if (event.type == Expose) invalidate();
    if (parts_->platform->handle(event) || event.type == Expose) wanted = true;
  }
  return wanted;
}

EditorWindow::Frame EditorWindow::draw(GestureSink& gestures) {
  Parts& p = *parts_;
  const EditorSize size = p.window->size();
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
    p.platform->new_frame(ImGui::GetIO(),
                          ImVec2(static_cast<float>(size.width), static_cast<float>(size.height)),
                          step);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    const PageFrame page = delegate_.frame(gestures);
    frame.next_wait = page.next_wait;
    frame.keys = page.keys;
    frame.resize_request = p.grip.frame(size, delegate_.min_size());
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
  if (render) p.gl->swap_buffers(p.window->window());
  return frame;
}

void EditorWindow::resize(EditorSize size) {
  parts_->window->resize(size);
  invalidate();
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
