// The run loop a Linux VST3 host lends a view through its IPlugFrame: timers and file-descriptor
// handlers, each called back on the thread that runs the loop, which is the host's UI thread.
// It behaves as the hosts plug-ins meet do: a 0 ms timer, a handler registered twice and a second
// handler for a descriptor already watched are refused with kInvalidArgument, and a watch whose
// descriptor hangs up or fails is dropped, as Ardour drops it; the loop itself answers no
// interface at all, so a plug-in that asks it for one shows. It keeps a reference to each handler
// while registered and one more while calling it, so a handler may unregister itself or another
// from its own callback. Every call off the loop's thread is recorded as an error.
// [the thread that made it, which runs it]
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3_host/host_object.h"

namespace vst3_hosting {

class RunLoop final : public vst3::linux_ui::IRunLoop {
 public:
  RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();  // gives back the references of what is still registered

  // Calls each handler whose descriptor is readable, then each timer whose period has passed,
  // waiting up to `wait` for the first of either.
  void run_once(std::chrono::milliseconds wait);

  std::size_t timers() const;
  std::size_t event_handlers() const;
  // Timer callbacks made so far: a test can wait until the loop has ticked a number of times.
  std::uint64_t ticks() const;
  std::vector<std::string> errors() const;
  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  vst3::tresult VST3_CALL registerEventHandler(vst3::linux_ui::IEventHandler* handler,
                                               vst3::linux_ui::FileDescriptor fd) override;
  vst3::tresult VST3_CALL unregisterEventHandler(vst3::linux_ui::IEventHandler* handler) override;
  vst3::tresult VST3_CALL registerTimer(vst3::linux_ui::ITimerHandler* handler,
                                        vst3::linux_ui::TimerInterval milliseconds) override;
  vst3::tresult VST3_CALL unregisterTimer(vst3::linux_ui::ITimerHandler* handler) override;

 private:
  using Clock = std::chrono::steady_clock;

  struct Watch {
    std::uint64_t serial;
    vst3::linux_ui::IEventHandler* handler;
    int fd;
  };
  struct Timer {
    std::uint64_t serial;
    vst3::linux_ui::ITimerHandler* handler;
    Clock::duration period;
    Clock::time_point due;
  };

  // False, with an error recorded, when called off the loop's thread.
  bool on_loop_thread(const char* call);
  void run_watches(std::chrono::milliseconds wait);
  void run_timers();

  const std::thread::id thread_;
  mutable std::mutex mutex_;  // guards what follows; never held across a callback
  std::vector<Watch> watches_;
  std::vector<Timer> timers_;
  std::uint64_t next_serial_ = 1;
  std::uint64_t ticks_ = 0;
  std::vector<std::string> errors_;
  ReferenceCount references_;
};

}  // namespace vst3_hosting
