// The Linux run loop: what it refuses as hosts refuse it, timers and descriptor handlers called
// back on the loop's thread only when due, a handler that unregisters from its own callback, a
// watch that ends when its descriptor hangs up, and every reference given back.
#include "framework/vst3_host/run_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace vst3_hosting {
namespace {

using namespace std::chrono_literals;

// A plug-in's handler: counts its calls and runs `then` in each.
class Handler final : public vst3::linux_ui::ITimerHandler, public vst3::linux_ui::IEventHandler {
 public:
  // Refuses every interface, so the loop has to work with the handler pointer it was registered
  // with.
  vst3::tresult VST3_CALL queryInterface(const vst3::TUID, void** obj) override {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }
  // Both callbacks end in called(), so `calls` counts timer ticks and descriptor events together.
  void VST3_CALL onTimer() override { called(); }
  void VST3_CALL onFDIsSet(vst3::linux_ui::FileDescriptor) override { called(); }

  int calls = 0;
  std::thread::id thread;
  // Runs inside the callback, on the loop's thread, so it may call back into the loop. It can be
  // left empty.
  std::function<void()> then;
  // Stands at 1 while no one else holds the handler, so the tests read 1 as "the loop has let go".
  vst3::uint32 references() const { return references_.count(); }
  vst3::linux_ui::ITimerHandler* timer() { return this; }
  vst3::linux_ui::IEventHandler* watcher() { return this; }

 private:
  // Counts before running `then`, so a callback that looks at `calls` sees its own call included.
  void called() {
    ++calls;
    thread = std::this_thread::get_id();
    if (then) then();
  }
  ReferenceCount references_;
};

// Owns both ends of a pipe: fds[0] is the end to read and watch, fds[1] the end to write. The
// array's initialiser runs before the constructor's body, so both stand at -1 if pipe() fails.
struct Pipe {
  Pipe() { EXPECT_EQ(::pipe(fds.data()), 0); }
  ~Pipe() {
    for (const int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void write_byte() { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
  // Would block on an empty pipe while the writer is open, so it belongs after a write or in a
  // callback for a readable descriptor.
  void read_byte() {
    char c = 0;
    EXPECT_EQ(::read(fds[0], &c, 1), 1);
  }
  // Leaves -1 in place of the closed descriptor, so the destructor does not close that number
  // again after it may have been reused.
  void close_writer() { ::close(std::exchange(fds[1], -1)); }
  std::array<int, 2> fds{-1, -1};
};

// Runs the loop until `done` holds, for at most two seconds.
bool run_until(RunLoop& loop, const std::function<bool()>& done) {
  // `done` is checked before each pass, so the loop does not run again once it holds. Tests that
  // compare exact counts afterwards depend on that.
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.run_once(10ms);
  }
  return true;
}

TEST(RunLoop, RefusesWhatHostsRefuse) {
  RunLoop loop;
  Handler held;
  Handler other;
  Pipe pipe;
  ASSERT_EQ(loop.registerTimer(held.timer(), 16), vst3::kResultOk);
  ASSERT_EQ(loop.registerEventHandler(held.watcher(), pipe.fds[0]), vst3::kResultOk);
  struct Row {
    const char* name;
    std::function<vst3::tresult()> call;
  };
  // Each row has one thing wrong. The null handler is offered with the pipe's write end, which
  // nobody watches, and the timer registered twice asks for another period, so neither can be
  // refused for a different reason.
  const std::array rows = {
      Row{"a 0 ms timer", [&] { return loop.registerTimer(other.timer(), 0); }},
      Row{"a null timer", [&] { return loop.registerTimer(nullptr, 16); }},
      Row{"a timer registered twice", [&] { return loop.registerTimer(held.timer(), 20); }},
      Row{"a second handler for a watched descriptor",
          [&] { return loop.registerEventHandler(other.watcher(), pipe.fds[0]); }},
      Row{"a negative descriptor", [&] { return loop.registerEventHandler(other.watcher(), -1); }},
      Row{"a null handler", [&] { return loop.registerEventHandler(nullptr, pipe.fds[1]); }},
      Row{"an unknown timer", [&] { return loop.unregisterTimer(other.timer()); }},
      Row{"an unknown handler", [&] { return loop.unregisterEventHandler(other.watcher()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.call(), vst3::kInvalidArgument);
  }
  EXPECT_EQ(other.references(), 1u) << "nothing refused is held";
  EXPECT_EQ(loop.timers(), 1u);
  EXPECT_EQ(loop.event_handlers(), 1u);
  void* found = &loop;
  EXPECT_EQ(loop.queryInterface(vst3::linux_ui::IRunLoop::iid.data(), &found), vst3::kNoInterface);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(loop.unregisterTimer(held.timer()), vst3::kResultOk);
  EXPECT_EQ(loop.unregisterEventHandler(held.watcher()), vst3::kResultOk);
  // Held twice while registered, once as a timer and once as a watcher; both references are back
  // after the two calls above.
  EXPECT_EQ(held.references(), 1u);
  // A refused argument is answered by its result alone and is not recorded as an error.
  EXPECT_EQ(loop.errors(), std::vector<std::string>{});
}

TEST(RunLoop, ATimerTicksOnTheLoopsThreadUntilUnregistered) {
  RunLoop loop;
  Handler timer;
  ASSERT_EQ(loop.registerTimer(timer.timer(), 5), vst3::kResultOk);
  EXPECT_EQ(timer.references(), 2u) << "held while registered";
  // Three ticks of 5 ms take about 15 ms, so the two-second limit matters only when the timer
  // fails to run.
  ASSERT_TRUE(run_until(loop, [&] { return timer.calls >= 3; }));
  EXPECT_EQ(timer.thread, std::this_thread::get_id());
  // With one timer in the loop and no pass after its third call, the loop's count and the
  // handler's must agree.
  EXPECT_EQ(loop.ticks(), 3u);
  ASSERT_EQ(loop.unregisterTimer(timer.timer()), vst3::kResultOk);
  EXPECT_EQ(timer.references(), 1u);
  const int calls = timer.calls;
  // Waits for four of the old periods, long enough for a timer that was still registered to fall
  // due.
  loop.run_once(20ms);
  EXPECT_EQ(timer.calls, calls);
  EXPECT_EQ(loop.timers(), 0u);
}

TEST(RunLoop, AHandlerIsCalledOnlyWhileItsDescriptorIsReadable) {
  RunLoop loop;
  Handler watcher;
  Pipe pipe;
  ASSERT_EQ(loop.registerEventHandler(watcher.watcher(), pipe.fds[0]), vst3::kResultOk);
  loop.run_once(0ms);
  EXPECT_EQ(watcher.calls, 0) << "nothing to read";
  // The callback must take the byte out. While it stayed in the pipe the descriptor would remain
  // readable and each later pass would call the handler again.
  watcher.then = [&] { pipe.read_byte(); };
  pipe.write_byte();
  ASSERT_TRUE(run_until(loop, [&] { return watcher.calls == 1; }));
  loop.run_once(0ms);
  EXPECT_EQ(watcher.calls, 1) << "read empty again";

  // A closed writer hangs the reader up: with nothing left to read, the watch ends.
  pipe.close_writer();
  ASSERT_TRUE(run_until(loop, [&] { return loop.event_handlers() == 0; }));
  // The hang-up alone ends the watch without a callback, so the count stays at the one call made
  // for the byte.
  EXPECT_EQ(watcher.calls, 1);
  EXPECT_EQ(watcher.references(), 1u);
}

TEST(RunLoop, ACallbackMayUnregisterItselfAndOthers) {
  RunLoop loop;
  Handler first;
  Handler second;
  Pipe pipe;
  ASSERT_EQ(loop.registerTimer(first.timer(), 1), vst3::kResultOk);
  ASSERT_EQ(loop.registerTimer(second.timer(), 1), vst3::kResultOk);
  ASSERT_EQ(loop.registerEventHandler(first.watcher(), pipe.fds[0]), vst3::kResultOk);
  // Runs while the loop is still inside a pass, so it takes away the watch being served and two
  // timers that the same pass has yet to look at.
  first.then = [&] {
    EXPECT_EQ(loop.unregisterTimer(first.timer()), vst3::kResultOk);
    EXPECT_EQ(loop.unregisterTimer(second.timer()), vst3::kResultOk);
    EXPECT_EQ(loop.unregisterEventHandler(first.watcher()), vst3::kResultOk);
  };
  pipe.write_byte();  // the watch comes first in a pass, so `first` unregisters all three
  ASSERT_TRUE(run_until(loop, [&] { return first.calls > 0; }));
  // Longer than both 1 ms periods, so either timer would have fired by now if it had stayed
  // registered.
  loop.run_once(5ms);
  // This handler was both a watcher and a timer; a count of 1 means that only the watch reached
  // it.
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0) << "unregistered before its turn";
  EXPECT_EQ(first.references(), 1u);
  EXPECT_EQ(second.references(), 1u);
  EXPECT_EQ(loop.timers() + loop.event_handlers(), 0u);
}

TEST(RunLoop, CallsOffItsThreadAreErrors) {
  RunLoop loop;
  Handler timer;
  // The result is kResultFalse and not kInvalidArgument, as the arguments are valid and only the
  // thread is wrong. Joining at once makes sure the call is over before the loop is read.
  std::thread([&] { EXPECT_EQ(loop.registerTimer(timer.timer(), 16), vst3::kResultFalse); }).join();
  EXPECT_EQ(loop.timers(), 0u);
  EXPECT_EQ(loop.errors(), std::vector<std::string>{"registerTimer off the run loop's thread"});
}

}  // namespace
}  // namespace vst3_hosting
