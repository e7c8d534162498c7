/*
 * Runs the editor's tick from the host's run loop. UiTimer::start asks the frame for that loop,
 * registers a counted handler with it and wraps both in a RunLoopTimer, which owns one reference
 * to each. The loop calls onTimer, which calls the tick; destroying the RunLoopTimer unregisters
 * the handler and gives both references back.
 */
#include <atomic>
#include <utility>

#include "framework/vst3/ui_timer.h"

namespace fw::vst3_front {
namespace {

// The host holds its own references to the handler while it is registered, so the handler is a
// counted object of its own; one stopped by its timer ignores a host's late call.
class TimerHandler final : public vst3::linux_ui::ITimerHandler {
 public:
  explicit TimerHandler(std::function<void()> tick) : tick_(std::move(tick)) {}

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID wanted, void** object) override {
    if (object == nullptr) return vst3::kInvalidArgument;
    if (vst3::uid_equal(wanted, vst3::FUnknown::iid) ||
        vst3::uid_equal(wanted, vst3::linux_ui::ITimerHandler::iid)) {
      *object = this;
      // The pointer handed out carries its own reference, which the caller must release.
      addRef();
      return vst3::kResultOk;
    }
    *object = nullptr;
    return vst3::kNoInterface;
  }
  vst3::uint32 VST3_CALL addRef() override { return references_.fetch_add(1) + 1; }
  vst3::uint32 VST3_CALL release() override {
    // fetch_sub returns the value before the subtraction, so the one call that takes the count
    // from 1 to 0 sees 0 here and deletes.
    const std::uint32_t left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }
  void VST3_CALL onTimer() override {
    if (tick_) tick_();
  }
  void stop() { tick_ = nullptr; }

 private:
  ~TimerHandler() = default;

  std::atomic<std::uint32_t> references_{1};
  std::function<void()> tick_;
};

class RunLoopTimer final : public UiTimer {
 public:
  RunLoopTimer(vst3::linux_ui::IRunLoop* loop, TimerHandler* handler)
      : loop_(loop), handler_(handler) {}
  ~RunLoopTimer() override {
    // Both references are still held here, so the loop and the handler are alive for these calls;
    // the loop's goes last.
    loop_->unregisterTimer(handler_);
    handler_->stop();
    handler_->release();
    loop_->release();
  }

 private:
  vst3::linux_ui::IRunLoop* loop_;
  TimerHandler* handler_;
};

}  // namespace

std::unique_ptr<UiTimer> UiTimer::start(vst3::IPlugFrame* frame, std::function<void()> tick) {
  if (frame == nullptr) return nullptr;
  void* found = nullptr;
  if (frame->queryInterface(vst3::linux_ui::IRunLoop::iid.data(), &found) != vst3::kResultOk ||
      found == nullptr) {
    return nullptr;
  }
  auto* loop = static_cast<vst3::linux_ui::IRunLoop*>(found);
  auto* handler = new TimerHandler(std::move(tick));
  if (loop->registerTimer(handler, kPeriodMs) != vst3::kResultOk) {
    // The host refused, so no RunLoopTimer will exist to release these two references.
    handler->release();
    loop->release();
    return nullptr;
  }
  return std::make_unique<RunLoopTimer>(loop, handler);
}

}  // namespace fw::vst3_front
