// The X11 session: a GUI thread of our own, which opens the window, waits on the display
// connection and an eventfd for commands, and redraws as FramePacer says.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "framework/editor/editor_scale.h"
#include "framework/editor/editor_session.h"
#include "framework/editor/editor_window.h"
#include "framework/editor/frame_pacer.h"
#include "framework/editor/key_map.h"
#include "framework/editor/x11_platform_window.h"

namespace fw {
namespace {

using Clock = FramePacer::Clock;

void drain(int fd) {
  std::uint64_t count = 0;
  while (::read(fd, &count, sizeof(count)) > 0) {
  }
}

}  // namespace

struct EditorSession::Runner {
  struct Commands {
    std::optional<float> scale;
    std::optional<EditorSize> size;
    std::optional<bool> visible;
    std::vector<OfferedKey> keys;
    bool stop = false;
  };
  // Offered keys waiting for the GUI thread; far more than a typist sends between two frames.
  static constexpr std::size_t kMaxOfferedKeys = 256;
  enum class Opening { Pending, Opened, Failed };

  explicit Runner(int wake) : wake_fd(wake) {}
  void run(EditorDelegate& delegate, GestureSink& gestures, const EditorCallbacks& callbacks,
           std::uintptr_t parent, float scale);
  ~Runner() { ::close(wake_fd); }

  void post(const std::function<void(Commands&)>& change) {
    {
      const std::lock_guard guard(lock);
      change(commands);
    }
    const std::uint64_t one = 1;
    (void)!::write(wake_fd, &one, sizeof(one));
  }

  std::thread thread;
  const int wake_fd;  // an eventfd the GUI thread polls beside the X connection

  std::mutex lock;  // guards what follows; the audio thread never takes it
  std::condition_variable opened;
  Opening opening = Opening::Pending;
  Commands commands;
  std::optional<EditorSize> resize_request;
  std::atomic<KeyFocus> page_keys{KeyFocus::Host};  // what the last drawn frame's page took
};

void EditorSession::Runner::run(EditorDelegate& delegate, GestureSink& gestures,
                                const EditorCallbacks& callbacks, std::uintptr_t parent,
                                float scale) {
  const char* error = nullptr;
  const std::unique_ptr<X11PlatformWindow> x11 =
      X11PlatformWindow::create(parent, to_physical(delegate.size(), scale), &error);
  std::unique_ptr<EditorWindow> window =
      x11 ? EditorWindow::open(*x11, delegate, scale, &error) : nullptr;
  // Shown before set_parent returns, so the host finds it mapped.
  if (window) window->show();
  {
    const std::lock_guard guard(lock);
    opening = window ? Opening::Opened : Opening::Failed;
  }
  opened.notify_all();
  if (!window) return;

  bool visible = true;
  FramePacer pacer;
  for (;;) {
    Commands taken;
    {
      const std::lock_guard guard(lock);
      taken = std::exchange(commands, Commands{});
    }
    if (taken.stop) break;
    if (taken.scale) window->rescale(*taken.scale);
    if (taken.size) {
      window->resize(*taken.size);
      pacer.now(Clock::now());
    }
    if (taken.visible && *taken.visible != visible) {
      visible = *taken.visible;
      visible ? window->show() : window->hide();
      pacer.now(Clock::now());
    }
    for (const OfferedKey& key : taken.keys) {
      const std::optional<int> slot = key_index(key.keysym);
      const auto typed = key.typed <= 0xFFFF ? static_cast<ImWchar>(key.typed) : ImWchar{0};
      x11->offer_key(slot.value_or(-1), key.down, key.modifiers, typed);
    }
    if (!taken.keys.empty()) pacer.input(Clock::now());
    if (window->pump()) pacer.input(Clock::now());

    if (visible && pacer.due(Clock::now())) {
      const EditorWindow::Frame frame = window->draw(gestures);
      page_keys = frame.keys;
      const std::optional<EditorSize> request = pacer.drawn(frame, Clock::now());
      if (callbacks.after_frame) callbacks.after_frame();
      if (request) {
        {
          const std::lock_guard guard(lock);
          resize_request = request;
        }
        if (callbacks.wake_main) callbacks.wake_main();
      }
    }

    // Drawing may have read X events into Xlib's queue, where poll cannot see them.
    if (window->pump()) pacer.input(Clock::now());
    // Input that frame could not show yet goes into the next one, without a wait.
    if (window->input_waiting()) pacer.now(Clock::now());
    const auto wait = visible ? pacer.wait(Clock::now()) : FramePacer::kLongestWait;
    pollfd fds[2] = {{x11->fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    ::poll(fds, 2, static_cast<int>(wait.count()));
    if ((fds[1].revents & POLLIN) != 0) drain(wake_fd);
  }
  delegate.closing(gestures);
  if (callbacks.after_frame) callbacks.after_frame();
  window.reset();  // before the platform window it draws into
}

EditorSession::EditorSession(EditorDelegate& delegate, GestureSink& gestures,
                             EditorCallbacks callbacks)
    : delegate_(delegate), gestures_(gestures), callbacks_(std::move(callbacks)) {}

EditorSession::~EditorSession() {
  if (!is_open()) return;
  runner_->post([](Runner::Commands& c) { c.stop = true; });
  runner_->thread.join();
}

bool EditorSession::open(std::uintptr_t parent, float scale) {
  if (runner_) return false;
  const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake < 0) return false;
  auto runner = std::make_unique<Runner>(wake);
  Runner& r = *runner;
  try {
    r.thread = std::thread(
        [this, &r, parent, scale] { r.run(delegate_, gestures_, callbacks_, parent, scale); });
  } catch (...) {  // no thread to be had
    return false;
  }
  std::unique_lock guard(r.lock);
  r.opened.wait(guard, [&r] { return r.opening != Runner::Opening::Pending; });
  const bool opened = r.opening == Runner::Opening::Opened;
  guard.unlock();
  if (!opened) {  // a host may try again with another window
    r.thread.join();
    return false;
  }
  runner_ = std::move(runner);
  return true;
}

bool EditorSession::is_open() const {
  return runner_ != nullptr;
}

void EditorSession::resize(EditorSize size) {
  if (runner_) runner_->post([size](Runner::Commands& c) { c.size = size; });
}

void EditorSession::rescale(float scale, EditorSize size) {
  if (!runner_) return;
  runner_->post([scale, size](Runner::Commands& c) {
    c.scale = scale;
    c.size = size;
  });
}

void EditorSession::show() {
  if (runner_) runner_->post([](Runner::Commands& c) { c.visible = true; });
}

void EditorSession::hide() {
  if (runner_) runner_->post([](Runner::Commands& c) { c.visible = false; });
}

std::optional<EditorSize> EditorSession::take_resize_request() {
  if (!runner_) return std::nullopt;
  const std::lock_guard guard(runner_->lock);
  return std::exchange(runner_->resize_request, std::nullopt);
}

bool EditorSession::offer_key(const OfferedKey& key) {
  if (!runner_ || !page_takes_key(runner_->page_keys.load(), key.keysym)) return false;
  bool queued = false;
  runner_->post([&key, &queued](Runner::Commands& c) {
    if (c.keys.size() >= Runner::kMaxOfferedKeys) return;
    c.keys.push_back(key);
    queued = true;
  });
  return queued;
}

}  // namespace fw
