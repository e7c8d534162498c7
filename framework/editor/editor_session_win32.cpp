// The Win32 session: the window lives on the host's main thread, which calls every gui function
// and runs the message loop, and the window's own timer and input drive its frames there. Windows
// gives a child window to the thread of its parent for good reason: a child made on a thread of
// ours would join the input queue of the host's thread, and each message sent between the two
// (focus, activation, the parent's destruction) would stall or deadlock one on the other. On one
// thread nothing waits for anything: no lock is shared with the host, and there is no thread to
// join. Frames are drawn as FramePacer says, at each timer tick (10 ms asked, about 15 ms given
// by Windows), or at once when input or an exposure comes and a frame is due.
#include <utility>

#include "framework/editor/editor_scale.h"
#include "framework/editor/editor_session.h"
#include "framework/editor/editor_window.h"
#include "framework/editor/frame_pacer.h"
#include "framework/editor/key_map.h"
#include "framework/editor/win32_platform_window.h"

namespace fw {

using Clock = FramePacer::Clock;

struct EditorSession::Runner final : Win32PlatformWindow::Driver {
  Runner(EditorDelegate& d, GestureSink& g, const EditorCallbacks& c)
      : delegate(d), gestures(g), callbacks(c) {}

  ~Runner() { close(); }

  // The page's last frame and the GL teardown, while the window can still be drawn into.
  void close() {
    if (!window) return;
    delegate.closing(gestures);
    if (callbacks.after_frame) callbacks.after_frame();
    window.reset();
  }

  void draw() {
    drawing = true;
    const EditorWindow::Frame frame = window->draw(gestures);
    page_keys = frame.keys;
    const std::optional<EditorSize> request = pacer.drawn(frame, Clock::now());
    drawing = false;
    if (callbacks.after_frame) callbacks.after_frame();
    if (request) {
      resize_request = request;
      if (callbacks.wake_main) callbacks.wake_main();
    }
    if (lost) close();
  }

  void tick() override {
    // A frame's own calls (focus, cursor, swap) may bring messages back here.
    if (drawing || !window) return;
    const Clock::time_point now = Clock::now();
    if (window->pump()) pacer.input(now);
    if (window->input_waiting()) pacer.now(now);
    if (visible && pacer.due(Clock::now())) draw();
  }

  void make_room() override {
    if (!drawing && window) draw();
  }

  void destroyed() override {
    if (drawing) {
      lost = true;  // the frame under way ends first
      return;
    }
    close();
  }

  EditorDelegate& delegate;
  GestureSink& gestures;
  const EditorCallbacks& callbacks;
  std::unique_ptr<Win32PlatformWindow> platform;
  std::unique_ptr<EditorWindow> window;  // null once the window is gone
  FramePacer pacer;
  bool visible = true;
  bool drawing = false;
  bool lost = false;
  std::optional<EditorSize> resize_request;
  KeyFocus page_keys = KeyFocus::Host;  // what the last drawn frame's page took
};

EditorSession::EditorSession(EditorDelegate& delegate, GestureSink& gestures,
                             EditorCallbacks callbacks)
    : delegate_(delegate), gestures_(gestures), callbacks_(std::move(callbacks)) {}

EditorSession::~EditorSession() {
  if (!runner_) return;
  runner_->close();
  runner_.reset();
}

bool EditorSession::open(std::uintptr_t parent, float scale) {
  if (runner_) return false;
  auto runner = std::make_unique<Runner>(delegate_, gestures_, callbacks_);
  const char* error = nullptr;
  runner->platform =
      Win32PlatformWindow::create(parent, to_physical(delegate_.size(), scale), *runner, &error);
  if (!runner->platform) return false;
  runner->window = EditorWindow::open(*runner->platform, delegate_, scale, &error);
  if (!runner->window) return false;
  // Shown before set_parent returns, so the host finds it visible.
  runner->window->show();
  runner_ = std::move(runner);
  return true;
}

bool EditorSession::is_open() const {
  return runner_ != nullptr;
}

void EditorSession::resize(EditorSize size) {
  if (!runner_ || !runner_->window) return;
  runner_->window->resize(size);
  runner_->pacer.now(Clock::now());
}

void EditorSession::rescale(float scale, EditorSize size) {
  if (!runner_ || !runner_->window) return;
  runner_->window->rescale(scale);
  resize(size);
}

void EditorSession::show() {
  if (!runner_ || !runner_->window || runner_->visible) return;
  runner_->visible = true;
  runner_->window->show();
  runner_->pacer.now(Clock::now());
}

void EditorSession::hide() {
  if (!runner_ || !runner_->window || !runner_->visible) return;
  runner_->visible = false;
  runner_->window->hide();
}

std::optional<EditorSize> EditorSession::take_resize_request() {
  if (!runner_) return std::nullopt;
  return std::exchange(runner_->resize_request, std::nullopt);
}

bool EditorSession::offer_key(const OfferedKey& key) {
  if (!runner_ || !runner_->window || !page_takes_key(runner_->page_keys, key.keysym)) return false;
  const std::optional<int> slot = key_index(key.keysym);
  const auto typed = key.typed <= 0xFFFF ? static_cast<ImWchar>(key.typed) : ImWchar{0};
  if (!runner_->platform->offer_key(slot.value_or(-1), key.down, key.modifiers, typed)) {
    return false;
  }
  runner_->pacer.input(Clock::now());
  return true;
}

}  // namespace fw
