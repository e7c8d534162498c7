/*
 * Keeps one deadline: a drawn frame sets it, input only pulls it earlier, and the session polls
 * for what is left.
 */
#include "framework/editor/frame_pacer.h"

#include <algorithm>

namespace fw {
namespace {

// While the user interacts, frames follow input at most this often.
constexpr std::chrono::milliseconds kInputFrameInterval{15};

}  // namespace

void FramePacer::input(Clock::time_point now) {
  // Frame at 100 ms, input at 105: due by 115, not sooner.
  due_ = std::min(due_, std::max(now, last_frame_ + kInputFrameInterval));
}

std::optional<EditorSize> FramePacer::drawn(const EditorWindow::Frame& frame,
                                            Clock::time_point now) {
  last_frame_ = now;
  due_ = now + std::clamp(frame.next_wait, std::chrono::milliseconds(1), kLongestWait);
  std::optional<EditorSize> request;
  if (frame.resize_request && frame.resize_request != last_request_) request = frame.resize_request;
  // A frame without a request clears this, so the same size can be reported again later.
  last_request_ = frame.resize_request;
  return request;
}

std::chrono::milliseconds FramePacer::wait(Clock::time_point now) const {
  // Rounded up, since 0.4 ms cut to 0 would make the poll loop spin.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - now);
  return std::clamp(left, std::chrono::milliseconds(0), kLongestWait);
}

}  // namespace fw
