// gtest first: X11 headers define None, which gtest uses as a name.
#include <gtest/gtest.h>

#include "framework/editor/glx_context.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "framework/editor/tests/x11_test_display.h"
#include "framework/editor/x11_window.h"

#include <X11/Xutil.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fw {
namespace {

constexpr EditorSize kSize{64, 48};

struct Rgb {
  int r, g, b;
};

// One colour channel of a pixel as 0..255, whatever the visual's channel layout.
int channel(unsigned long pixel, unsigned long mask) {
  const int shift = std::countr_zero(mask);
  const unsigned long full = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / full);
}

class GlxContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(x_.get(), nullptr) << "no X display";
    const char* error = "";
    window_ = X11Window::create(x_.make_window(0, 0, kSize.width, kSize.height), kSize, &error);
    ASSERT_NE(window_, nullptr) << error;
    ASSERT_TRUE(window_->show());
    context_ = GlxContext::create(window_->display(), window_->fb_config(), &error);
    ASSERT_NE(context_, nullptr) << error;
    ASSERT_TRUE(context_->make_current(window_->window()));
    glViewport(0, 0, static_cast<GLsizei>(kSize.width), static_cast<GLsizei>(kSize.height));
  }
  void TearDown() override {
    context_.reset();
    window_.reset();
  }

  // The back buffer, before the swap.
  static Rgb drawn_pixel(int x, int y) {
    std::array<unsigned char, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2]};
  }

  // What the X server shows in the window, after the swap.
  Rgb shown_pixel(int x, int y) const {
    glFinish();
    XSync(window_->display(), False);
    XImage* image = XGetImage(x_.get(), window_->window(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return {-1, -1, -1};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const Rgb rgb{channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                  channel(pixel, image->blue_mask)};
    XDestroyImage(image);
    return rgb;
  }

  testing::X11TestDisplay x_;
  std::unique_ptr<X11Window> window_;
  std::unique_ptr<GlxContext> context_;
};

void expect_near(const Rgb& got, const Rgb& want) {
  // One step of 8-bit rounding either way.
  EXPECT_LE(std::abs(got.r - want.r), 1) << got.r;
  EXPECT_LE(std::abs(got.g - want.g), 1) << got.g;
  EXPECT_LE(std::abs(got.b - want.b), 1) << got.b;
}

struct Clear {
  const char* name;
  float r, g, b;
  Rgb expected;
};

constexpr std::array kClears = {
    Clear{"red", 1.0f, 0.0f, 0.0f, {255, 0, 0}},
    Clear{"teal", 0.0f, 0.5f, 0.5f, {0, 128, 128}},
    Clear{"grey", 0.25f, 0.25f, 0.25f, {64, 64, 64}},
    Clear{"white", 1.0f, 1.0f, 1.0f, {255, 255, 255}},
};

TEST_F(GlxContextTest, ClearsTheWindowToTheAskedColour) {
  for (const Clear& row : kClears) {
    SCOPED_TRACE(row.name);
    glClearColor(row.r, row.g, row.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    expect_near(drawn_pixel(5, 7), row.expected);
    EXPECT_TRUE(context_->swap_buffers(window_->window()));
    expect_near(shown_pixel(40, 30), row.expected);
  }
}

TEST_F(GlxContextTest, GlslVersionFollowsTheProfile) {
  GLint mask = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
  EXPECT_EQ(context_->is_core(), (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0);
  // Mesa's llvmpipe offers a 4.5 core profile, so the core path is the one taken here.
  EXPECT_TRUE(context_->is_core());
  EXPECT_STREQ(context_->glsl_version(), "#version 150");
}

TEST_F(GlxContextTest, ImGuiRendererDrawsWithTheGivenGlslVersion) {
  ImGuiContext* imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(static_cast<float>(kSize.width), static_cast<float>(kSize.height));
  io.DeltaTime = 1.0f / 60.0f;
  ASSERT_TRUE(ImGui_ImplOpenGL3_Init(context_->glsl_version()));
  ImGui_ImplOpenGL3_NewFrame();  // compiles the shaders and builds the font texture
  ImGui::NewFrame();
  ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize,
                                                IM_COL32(30, 200, 90, 255));
  ImGui::Render();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  const Rgb drawn = drawn_pixel(20, 20);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(imgui);
  expect_near(drawn, {30, 200, 90});
}

TEST_F(GlxContextTest, DrawingIntoAWindowTheHostDestroyedIsSurvived) {
  context_->release();
  const Window gone = window_->window();
  XDestroyWindow(x_.get(), gone);
  XSync(x_.get(), False);
  // Mesa binds a gone window without complaint; the swap is where the server says BadDrawable,
  // which must come back as false, not reach the process-wide handler that would exit.
  context_->make_current(gone);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_FALSE(context_->swap_buffers(gone));
}

}  // namespace
}  // namespace fw
