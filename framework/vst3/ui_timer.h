// A timer on the host's UI thread for an open view. What the editor produces for the host (its
// gestures, the grip's size requests) is handed over from its ticks, on the thread VST3 hosts
// take those calls on, never from the thread that draws.
//   - Linux: the host's run loop, which the view's frame answers; without one there is no timer.
//   - Windows: a timer of the UI thread's own message loop, which is the host's.
// [UI thread]
#pragma once

#include <functional>
#include <memory>

#include "framework/vst3/interfaces/plug_view.h"

namespace fw::vst3_front {

class UiTimer {
 public:
  // How often the timer ticks: below a frame, above what a host refuses as too fast.
  static constexpr unsigned kPeriodMs = 16;

  // Null when the host offers no timer (a Linux frame without a run loop).
  static std::unique_ptr<UiTimer> start(vst3::IPlugFrame* frame, std::function<void()> tick);
  virtual ~UiTimer() = default;  // stops it: no tick after this returns
};

}  // namespace fw::vst3_front
