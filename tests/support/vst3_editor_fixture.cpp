/*
 * Attaches plug-in views to a host window and checks after each test that the host got everything
 * back. SetUp loads in order of dependence, module, instance, then frame; views a test attaches
 * must be closed before TearDown counts the references.
 */
#include "tests/support/vst3_editor_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tessork_test {

std::pair<int, int> point(ImVec2 p) {
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

AttachedView::AttachedView(const Vst3Instance& instance, vst3::IPlugFrame* frame,
                           const ViewParent& parent)
    : view_(instance.create_view()) {
  // Without a view, attached_ keeps its initial "no view" failure.
  if (view_) attached_ = attach(*view_.get(), frame, parent.handle(), kPlatformType);
}

void AttachedView::close() {
  if (!view_) return;
  // Only a view that was attached is detached, and before its reference is dropped. The destructor
  // calls this again, which then finds no view.
  if (attached_) detach(*view_.get());
  view_.reset();
}

vst3::ViewRect rect(unsigned width, unsigned height) {
  return {0, 0, static_cast<vst3::int32>(width), static_cast<vst3::int32>(height)};
}

std::pair<unsigned, unsigned> size_of(vst3::IPlugView& view) {
  vst3::ViewRect r{};
  EXPECT_EQ(view.getSize(&r), vst3::kResultOk);
  return {static_cast<unsigned>(r.getWidth()), static_cast<unsigned>(r.getHeight())};
}

void Vst3Editor::SetUp() {
  ASSERT_TRUE(module.ok()) << module.error();
  instance.emplace(*module);
  ASSERT_TRUE(instance->ok()) << "no instance of Tessork.vst3";
  // answer() is virtual, so it is asked here; in the constructor a suite's override would not be
  // reached yet.
  frame.emplace(answer(), loop.run_loop());
}

void Vst3Editor::TearDown() {
  // Empty when SetUp stopped early.
  if (frame) {
    EXPECT_EQ(frame->errors(), std::vector<std::string>{});
    EXPECT_EQ(frame->references(), 1u) << "the view gave back every reference to its frame";
  }
  EXPECT_EQ(loop.errors(), std::vector<std::string>{});
  EXPECT_EQ(loop.registrations(), 0u) << "timers or handlers left with the host";
  EXPECT_EQ(loop.loop_references(), 0u) << "the run loop's references given back";
}

bool Vst3Editor::shows(const ViewParent& parent, std::pair<int, int> at, std::uint32_t hex) {
  return wait_for([&] { return near(parent.pixel(at.first, at.second), rgb(hex)); });
}

std::string Vst3Editor::output_path(const char* name) {
  const char* out = std::getenv("TESSORK_TEST_OUTPUT");
  const std::filesystem::path folder = out != nullptr ? out : ".";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

}  // namespace tessork_test
