/*
 * Runs the editor window on its own thread, driven by a loop that applies commands, takes X
 * events, draws when a frame is due and then sleeps in poll. The main thread's calls fill
 * commands_ under lock_ and wake that loop through the eventfd. Resize requests travel the other
 * way through resize_request_ and wake_main. open blocks until the thread reports whether the
 * window exists, and the destructor stops and joins it.
 */
#include "framework/editor/editor_session.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "framework/editor/editor_window.h"

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

// While the user interacts, frames follow input at most this often.
constexpr std::chrono::milliseconds kInputFrameInterval{15};

void drain(int fd) {
  // The first read resets the counter to zero; the next one fails at once because the descriptor
  // is non-blocking, which ends the loop.
  std::uint64_t count = 0;
  while (::read(fd, &count, sizeof(count)) > 0) {
  }
}

}  // namespace

EditorSession::EditorSession(EditorDelegate& delegate, GestureSink& gestures,
                             EditorCallbacks callbacks)
    : delegate_(delegate), gestures_(gestures), callbacks_(std::move(callbacks)) {}

EditorSession::~EditorSession() {
  if (thread_.joinable()) {
    post([](Commands& c) { c.stop = true; });
    thread_.join();
  }
  // Closed only after the join, since the GUI thread polls this descriptor until it leaves its
  // loop.
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

bool EditorSession::open(unsigned long parent, float scale) {
  if (thread_.joinable() || wake_fd_ >= 0) return false;
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_fd_ < 0) return false;
  try {
    thread_ = std::thread([this, parent, scale] { run(parent, scale); });
  } catch (...) {  // no thread to be had
    return false;
  }
  std::unique_lock lock(lock_);
  opened_.wait(lock, [this] { return opening_ != Opening::Pending; });
  if (opening_ == Opening::Opened) return true;
  // Left at Failed, the next attempt's wait would end at once with this attempt's result.
  opening_ = Opening::Pending;  // a host may try again with another window
  lock.unlock();
  thread_.join();
  ::close(wake_fd_);
  wake_fd_ = -1;
  return false;
}

void EditorSession::post(const std::function<void(Commands&)>& change) {
  {
    const std::lock_guard lock(lock_);
    change(commands_);
  }
  const std::uint64_t one = 1;
  // The eventfd stays readable until drained, so a command posted just before the GUI thread
  // enters poll still wakes it.
  if (wake_fd_ >= 0) (void)!::write(wake_fd_, &one, sizeof(one));
}

void EditorSession::resize(EditorSize size) {
  post([size](Commands& c) { c.size = size; });
}

void EditorSession::rescale(float scale, EditorSize size) {
  // Both fields are set under one lock, so the loop cannot take the new scale without the size
  // that belongs to it.
  post([scale, size](Commands& c) {
    c.scale = scale;
    c.size = size;
  });
}

void EditorSession::show() {
  post([](Commands& c) { c.visible = true; });
}

void EditorSession::hide() {
  post([](Commands& c) { c.visible = false; });
}

std::optional<EditorSize> EditorSession::take_resize_request() {
  const std::lock_guard lock(lock_);
  return std::exchange(resize_request_, std::nullopt);
}

void EditorSession::run(unsigned long parent, float scale) {
  const char* error = nullptr;
  std::unique_ptr<EditorWindow> window = EditorWindow::open(parent, delegate_, scale, &error);
  // Shown before set_parent returns, so the host finds it mapped.
  if (window) window->show();
  {
    const std::lock_guard lock(lock_);
    opening_ = window ? Opening::Opened : Opening::Failed;
  }
  opened_.notify_all();
  if (!window) return;

  bool visible = true;
  std::optional<EditorSize> last_request;
  Clock::time_point last_frame = Clock::now() - std::chrono::hours(1);
  Clock::time_point due = Clock::now();
  for (;;) {
    Commands commands;
    {
      const std::lock_guard lock(lock_);
      // The batch is taken under the lock but applied outside it, so callers never wait for window
      // work. Several resizes posted between two passes collapse into the last.
      commands = std::exchange(commands_, Commands{});
    }
    if (commands.stop) break;
    if (commands.scale) window->rescale(*commands.scale);
    if (commands.size) {
      window->resize(*commands.size);
      due = Clock::now();
    }
    if (commands.visible && *commands.visible != visible) {
      visible = *commands.visible;
      visible ? window->show() : window->hide();
      due = Clock::now();
    }
    // Input brings the next frame forward, but to no sooner than 15 ms after the last: with a
    // frame at 100 ms, an event at 105 gives 115, while one at 130 draws at once.
    if (window->pump()) due = std::min(due, last_frame + kInputFrameInterval);

    const Clock::time_point now = Clock::now();
    if (visible && now >= due) {
      const EditorWindow::Frame frame = window->draw(gestures_);
      last_frame = Clock::now();
      due = last_frame + std::clamp(frame.next_wait, std::chrono::milliseconds(1),
                                    std::chrono::milliseconds(40));
      if (callbacks_.after_frame) callbacks_.after_frame();
      // While the grip keeps asking for the same size, the main thread is woken only once.
      if (frame.resize_request && frame.resize_request != last_request) {
        {
          const std::lock_guard lock(lock_);
          resize_request_ = frame.resize_request;
        }
        if (callbacks_.wake_main) callbacks_.wake_main();
      }
      // A frame without a request clears this, so asking for the same size again later counts as
      // new.
      last_request = frame.resize_request;
    }

    // Drawing may have read X events into Xlib's queue, where poll cannot see them.
    if (window->pump()) due = std::min(due, last_frame + kInputFrameInterval);
    // Input that frame could not show yet goes into the next one, without a wait.
    if (window->input_waiting()) due = std::min(due, Clock::now());
    // While hidden, nothing moves due forward, so waiting on it would soon make every poll return
    // at once; a fixed 40 ms is used instead.
    const auto wait =
        visible ? std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now())
                : std::chrono::milliseconds(40);
    pollfd fds[2] = {{window->fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    ::poll(fds, 2, static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 40)));
    if ((fds[1].revents & POLLIN) != 0) drain(wake_fd_);
  }
  // Runs while the window still exists, as it is destroyed when run returns. The extra after_frame
  // follows because closing may have ended gestures after the last drawn frame.
  delegate_.closing(gestures_);
  if (callbacks_.after_frame) callbacks_.after_frame();
}

}  // namespace fw
