// When an editor's next frame is due, the same for every window system's session: at least every
// 40 ms while shown, sooner when the page asks (its next_wait, never under 1 ms), at most every
// 15 ms while input comes, at once after a command (a resize, a show) or while input waits that
// the last frame could not show. A drawn frame's resize request reaches the main thread once per
// new size. [gui]
#pragma once

#include <chrono>
#include <optional>

#include "framework/editor/editor_window.h"

namespace fw {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kLongestWait{40};

  // Input came that a frame should show soon.
  void input(Clock::time_point now);
  // Something changed that the next frame should show at once.
  void now(Clock::time_point now) { due_ = now; }
  bool due(Clock::time_point now) const { return now >= due_; }

  // After a drawn frame at `now`: the grip's request, when it asks for a new size.
  std::optional<EditorSize> drawn(const EditorWindow::Frame& frame, Clock::time_point now);
  // How long to wait at `now` until the next frame, within 0..40 ms.
  std::chrono::milliseconds wait(Clock::time_point now) const;

 private:
  Clock::time_point last_frame_ = Clock::now() - std::chrono::hours(1);
  Clock::time_point due_ = Clock::now();
  std::optional<EditorSize> last_request_;
};

}  // namespace fw
