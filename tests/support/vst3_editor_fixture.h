// What the VST3 editor suites share: Tessork.vst3 loaded, one instance initialised, the host's UI
// loop and a frame that agrees to every size inside resizeView, a view attached to a window of
// the host's and removed again as hosts do it, and the page's layout to find its controls by.
// [the test's main thread, the host's UI thread]
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "framework/vst3_host/plug_frame.h"
#include "tests/support/page_points.h"
#include "tests/support/vst3_editor_session.h"
#include "tests/support/vst3_editor_window.h"

namespace tessork_test {

constexpr unsigned kWidth = 1040;
constexpr unsigned kHeight = 650;
constexpr std::uint32_t kAccent = 0xFF0160;
constexpr std::uint32_t kSelected = 0x6E062E;
constexpr std::uint32_t kIdle = 0x23262B;

std::pair<int, int> point(ImVec2 p);

// A view of an instance attached to a parent through a frame, detached and released when it goes.
class AttachedView {
 public:
  AttachedView(const Vst3Instance& instance, vst3::IPlugFrame* frame, const ViewParent& parent);
  ~AttachedView() { close(); }
  AttachedView(const AttachedView&) = delete;
  AttachedView& operator=(const AttachedView&) = delete;

  const testing::AssertionResult& attached() const { return attached_; }
  vst3::IPlugView& view() const { return *view_.get(); }
  // setFrame(nullptr), removed(), and the host's reference given back.
  void close();

 private:
  ComPtr<vst3::IPlugView> view_;
  testing::AssertionResult attached_ = testing::AssertionFailure() << "no view";
};

vst3::ViewRect rect(unsigned width, unsigned height);
std::pair<unsigned, unsigned> size_of(vst3::IPlugView& view);

class Vst3Editor : public testing::Test {
 protected:
  void SetUp() override;
  // No errors of the host's objects, and every reference of theirs given back.
  void TearDown() override;
  virtual vst3_hosting::ResizeAnswer answer() const {
    return vst3_hosting::ResizeAnswer::OnSizeInside;
  }

  // Whether the window shows `hex` (±2 per channel) at `at` within the loop's wait.
  bool shows(const ViewParent& parent, std::pair<int, int> at, std::uint32_t hex);
  // Runs the host's loop until `done`, with the frame's owed onSize calls.
  bool wait_for(const std::function<bool()>& done) { return loop.wait_for(done, {&*frame}); }
  // The folder make test writes screenshots into.
  static std::string output_path(const char* name);

  vst3_hosting::Result<vst3_hosting::Module> module = load_tessork_vst3();
  std::optional<Vst3Instance> instance;
  UiLoop loop;
  std::optional<vst3_hosting::PlugFrame> frame;
  const tessork::PageLayout layout = layout_at({kWidth, kHeight});
};

}  // namespace tessork_test
