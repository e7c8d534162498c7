/*
 * Drives event handlers and timers from poll, one pass for each run_once. A pass waits for a
 * watched descriptor or the nearest timer, calls the handlers of ready descriptors, then those of
 * due timers. Each registration holds a reference to its handler and has its own serial; a pass
 * works from a list of serials and looks each one up again before its call, so callbacks may
 * register and unregister freely. mutex_ guards the lists and records and is let go before any
 * callback or release, since a handler may call back into the loop.
 */
#include "framework/vst3_host/run_loop.h"

#include <poll.h>

#include <algorithm>
#include <utility>

namespace vst3_hosting {

RunLoop::RunLoop() : thread_(std::this_thread::get_id()) {}

// Gives back the references of handlers that were never unregistered.
RunLoop::~RunLoop() {
  for (const Watch& w : watches_) w.handler->release();
  for (const Timer& t : timers_) t.handler->release();
}

std::size_t RunLoop::timers() const {
  const std::lock_guard lock(mutex_);
  return timers_.size();
}

std::size_t RunLoop::event_handlers() const {
  const std::lock_guard lock(mutex_);
  return watches_.size();
}

std::uint64_t RunLoop::ticks() const {
  const std::lock_guard lock(mutex_);
  return ticks_;
}

std::vector<std::string> RunLoop::errors() const {
  const std::lock_guard lock(mutex_);
  return errors_;
}

// Callers stop when this is false, so the lists change only on the loop's thread. It locks mutex_
// itself and must be called without it.
bool RunLoop::on_loop_thread(const char* call) {
  if (std::this_thread::get_id() == thread_) return true;
  const std::lock_guard lock(mutex_);
  errors_.push_back(std::string(call) + " off the run loop's thread");
  return false;
}

// Ardour's loop answers nothing, and so may any host's.
vst3::tresult RunLoop::queryInterface(const vst3::TUID, void** obj) {
  if (obj != nullptr) *obj = nullptr;
  return vst3::kNoInterface;
}

vst3::tresult RunLoop::registerEventHandler(vst3::linux_ui::IEventHandler* handler,
                                            vst3::linux_ui::FileDescriptor fd) {
  if (!on_loop_thread("registerEventHandler")) return vst3::kResultFalse;
  if (handler == nullptr || fd < 0) return vst3::kInvalidArgument;
  const std::lock_guard lock(mutex_);
  // A descriptor can have one watch only, but one handler may watch several descriptors. Refusals
  // come before addRef, so they leave no reference behind.
  if (std::any_of(watches_.begin(), watches_.end(), [fd](const Watch& w) { return w.fd == fd; })) {
    return vst3::kInvalidArgument;
  }
  handler->addRef();
  watches_.push_back({next_serial_++, handler, fd});
  return vst3::kResultOk;
}

vst3::tresult RunLoop::unregisterEventHandler(vst3::linux_ui::IEventHandler* handler) {
  if (!on_loop_thread("unregisterEventHandler")) return vst3::kResultFalse;
  std::vector<Watch> gone;
  {
    const std::lock_guard lock(mutex_);
    // A partition, not a remove, because the watches moved to the tail are still needed whole for
    // their release.
    const auto kept =
        std::stable_partition(watches_.begin(), watches_.end(),
                              [handler](const Watch& w) { return w.handler != handler; });
    gone.assign(kept, watches_.end());
    watches_.erase(kept, watches_.end());
  }
  // One release for each watch, as each took its own reference: a handler on descriptors 5 and 7
  // gets two. It happens outside the lock because the last release may destroy the handler, whose
  // destructor may call the loop.
  for (const Watch& w : gone) w.handler->release();
  return gone.empty() ? vst3::kInvalidArgument : vst3::kResultOk;
}

vst3::tresult RunLoop::registerTimer(vst3::linux_ui::ITimerHandler* handler,
                                     vst3::linux_ui::TimerInterval milliseconds) {
  if (!on_loop_thread("registerTimer")) return vst3::kResultFalse;
  if (handler == nullptr || milliseconds == 0) return vst3::kInvalidArgument;
  const std::lock_guard lock(mutex_);
  // unregisterTimer knows a timer only by its handler, so a handler can have just one.
  if (std::any_of(timers_.begin(), timers_.end(),
                  [handler](const Timer& t) { return t.handler == handler; })) {
    return vst3::kInvalidArgument;
  }
  handler->addRef();
  const auto period = std::chrono::milliseconds(milliseconds);
  // The first tick comes a full period after registration, not at once.
  timers_.push_back({next_serial_++, handler, period, Clock::now() + period});
  return vst3::kResultOk;
}

vst3::tresult RunLoop::unregisterTimer(vst3::linux_ui::ITimerHandler* handler) {
  if (!on_loop_thread("unregisterTimer")) return vst3::kResultFalse;
  vst3::linux_ui::ITimerHandler* gone = nullptr;
  {
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(timers_.begin(), timers_.end(),
                                    [handler](const Timer& t) { return t.handler == handler; });
    if (found == timers_.end()) return vst3::kInvalidArgument;
    gone = found->handler;
    timers_.erase(found);
  }
  gone->release();
  return vst3::kResultOk;
}

// wait is the longest the pass may sleep; a timer due sooner or a ready descriptor ends it
// earlier.
void RunLoop::run_once(std::chrono::milliseconds wait) {
  if (!on_loop_thread("run_once")) return;
  run_watches(wait);
  run_timers();
}

void RunLoop::run_watches(std::chrono::milliseconds wait) {
  std::vector<pollfd> fds;
  std::vector<std::uint64_t> serials;
  {
    const std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    for (const Timer& t : timers_) {
      // Rounded up: for a timer due in 2.3 ms, a wait of 2 ms could end too early and run_timers
      // would skip it.
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(t.due - now));
    }
    for (const Watch& w : watches_) {
      fds.push_back({w.fd, POLLIN, 0});
      // serials[i] belongs to fds[i], so both must be filled together.
      serials.push_back(w.serial);
    }
  }
  // An overdue timer makes wait negative, and poll takes a negative timeout as no limit, so it is
  // raised to 0.
  const int timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
  // On a timeout or an error, such as an interrupting signal, the watches are skipped but run_once
  // still goes on to the timers. With no descriptors, poll simply sleeps.
  if (::poll(fds.data(), fds.size(), timeout) <= 0) return;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    const short events = fds[i].revents;
    if (events == 0) continue;
    const bool readable = (events & POLLIN) != 0;
    vst3::linux_ui::IEventHandler* handler = nullptr;
    {
      const std::lock_guard lock(mutex_);
      // Matched by serial, not descriptor: if an earlier callback replaced the watch on the same
      // descriptor, the new one must not get the old event.
      const auto found = std::find_if(watches_.begin(), watches_.end(),
                                      [&](const Watch& w) { return w.serial == serials[i]; });
      if (found == watches_.end()) continue;  // unregistered by an earlier callback
      handler = found->handler;
      // poll reports hang-ups and errors even though only POLLIN was asked for. A descriptor that
      // hung up with data left still counts as readable and keeps its watch. Once nothing is left
      // to read the watch must go, or each later poll would return at once.
      if (readable) {
        handler->addRef();  // for the call
      } else {              // hung up or failed with nothing to read: the watch ends
        watches_.erase(found);
      }
    }
    if (readable) handler->onFDIsSet(fds[i].fd);
    // Balances the addRef above, or, for an ended watch, gives back the reference taken at
    // registration.
    handler->release();
  }
}

void RunLoop::run_timers() {
  std::vector<std::uint64_t> serials;
  {
    const std::lock_guard lock(mutex_);
    // A timer registered by a callback is not in this list, so it waits for a later pass.
    for (const Timer& t : timers_) serials.push_back(t.serial);
  }
  for (const std::uint64_t serial : serials) {
    vst3::linux_ui::ITimerHandler* handler = nullptr;
    {
      const std::lock_guard lock(mutex_);
      const auto found = std::find_if(timers_.begin(), timers_.end(),
                                      [serial](const Timer& t) { return t.serial == serial; });
      const Clock::time_point now = Clock::now();
      if (found == timers_.end() || now < found->due) continue;
      // Counted from now, so a late loop gives one tick and no burst: with a period of 10 ms, a
      // timer due at 100 but run at 135 is next due at 145. It is set before the call, because
      // onTimer may unregister the timer and leave found invalid.
      found->due = now + found->period;
      handler = found->handler;
      handler->addRef();  // for the call
    }
    handler->onTimer();
    handler->release();
    // Locked again for the count alone; ticks_ adds up the finished onTimer calls of all timers.
    const std::lock_guard lock(mutex_);
    ++ticks_;
  }
}

}  // namespace vst3_hosting
