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
#include "framework/editor/resize_grip.h"

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

// Longest time step handed to ImGui: after a pause (a hidden window) the first frame must not
// look like a long press.
constexpr float kMaxStep = 0.1f;

constexpr int kStaleFrames = 2;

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
  PlatformWindow* platform = nullptr;
  ImGuiContext* imgui = nullptr;
  bool renderer = false;
  float scale = 1;                 // physical pixels per page unit
  KeyFocus keys = KeyFocus::Host;  // what the last drawn frame's page took
  ResizeGrip grip;
  Clock::time_point last_frame = Clock::now();
  // What the screen shows; stale after an exposure, a resize or a show, for two presented frames:
  // a window system may give a resized window its new buffer one presented frame late (Wine does),
  // and the first frame would then be lost.
  std::uint64_t shown = 0;
  int stale = kStaleFrames;

  ~Parts() {
    if (imgui != nullptr) {
      const std::lock_guard lock(imgui_frame_lock());
      ImGui::SetCurrentContext(imgui);
      if (renderer) {
        // With the window gone there is no context to free the GL objects in: they go with it.
        const bool current = platform->begin_drawing();
        ImGui_ImplOpenGL3_Shutdown();
        if (current) platform->end_drawing(false);
      }
      platform->shutdown(ImGui::GetIO());
      ImGui::DestroyContext(imgui);
    }
  }
};

std::unique_ptr<EditorWindow> EditorWindow::open(PlatformWindow& window, EditorDelegate& delegate,
                                                 float scale, const char** error) {
  auto parts = std::make_unique<Parts>();
  parts->scale = scale;
  parts->platform = &window;
  if (!window.begin_drawing()) {
    *error = "the GL context cannot draw into the window";
    return nullptr;
  }
  const std::lock_guard lock(imgui_frame_lock());
  IMGUI_CHECKVERSION();
  parts->imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(parts->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // never write imgui.ini into the host's working directory
  io.LogFilename = nullptr;
  io.ConfigDragClickToInputText = true;
  window.install(io);
  const bool built = build_fonts(io, delegate, scale);
  parts->renderer = built && ImGui_ImplOpenGL3_Init(window.glsl_version());
  window.end_drawing(false);
  if (!built) {
    *error = "the editor page could not be built";
    return nullptr;
  }
  if (!parts->renderer) {
    *error = "the OpenGL renderer could not start";
    return nullptr;
  }
  return std::unique_ptr<EditorWindow>(new EditorWindow(std::move(parts), delegate));
}

EditorWindow::EditorWindow(std::unique_ptr<Parts> parts, EditorDelegate& delegate)
    : parts_(std::move(parts)), delegate_(delegate) {}

EditorWindow::~EditorWindow() = default;

bool EditorWindow::pump() {
  const PlatformWindow::Events events = parts_->platform->pump();
  if (events.exposed) invalidate();
  return events.frame_soon;
}

EditorWindow::Frame EditorWindow::draw(GestureSink& gestures) {
  Parts& p = *parts_;
  const EditorSize size = p.platform->size();  // physical
  const ImVec2 page_size(page_extent(size.width, p.scale), page_extent(size.height, p.scale));
  const Clock::time_point now = Clock::now();
  const float step =
      std::clamp(std::chrono::duration<float>(now - p.last_frame).count(), 1e-4f, kMaxStep);
  p.last_frame = now;

  Frame frame;
  if (!p.platform->begin_drawing()) return frame;
  ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;
  bool render = false;
  {
    const std::lock_guard lock(imgui_frame_lock());
    ImGui::SetCurrentContext(p.imgui);
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->IsBuilt()) {  // a rescale found no fonts: nothing can be drawn
      p.platform->end_drawing(false);
      return frame;
    }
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
    render = p.stale > 0 || fingerprint != p.shown;
    if (render) {
      glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      p.shown = fingerprint;
      p.stale = std::max(p.stale - 1, 0);
    }
  }
  p.platform->end_drawing(render);
  p.platform->after_frame(cursor, frame.keys);
  return frame;
}

void EditorWindow::resize(EditorSize size) {
  parts_->platform->resize(size);
  invalidate();
}

void EditorWindow::rescale(float scale) {
  Parts& p = *parts_;
  p.scale = scale;
  {
    const std::lock_guard lock(imgui_frame_lock());
    ImGui::SetCurrentContext(p.imgui);
    if (p.platform->begin_drawing()) {
      ImGui_ImplOpenGL3_DestroyFontsTexture();
      if (build_fonts(ImGui::GetIO(), delegate_, scale)) ImGui_ImplOpenGL3_CreateFontsTexture();
      p.platform->end_drawing(false);
    }
  }
  invalidate();
}

bool EditorWindow::input_waiting() const {
  return parts_->platform->input_waiting();
}

void EditorWindow::invalidate() {
  parts_->stale = kStaleFrames;
}

void EditorWindow::show() {
  parts_->platform->show();
  invalidate();
}

void EditorWindow::hide() {
  parts_->platform->hide();
}

EditorSize EditorWindow::size() const {
  return parts_->platform->size();
}

}  // namespace fw
