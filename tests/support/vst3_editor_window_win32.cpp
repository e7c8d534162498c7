// The Win32 host: a top-level window on the test's main thread, its message loop, SendInput for
// the pointer and keys, and the editor's pixels read back from its GL window
// (win32_host_window.h). Windows hosts lend no run loop: the view's timer is the thread's own.
#include "tests/support/vst3_editor_window.h"

#include <chrono>

#include "tests/support/win32_host_window.h"

namespace tessork_test {
namespace {

WORD virtual_key(HostKey key) {
  switch (key) {
    case HostKey::Space:
      return VK_SPACE;
    case HostKey::Return:
      return VK_RETURN;
    case HostKey::Up:
      return VK_UP;
    case HostKey::Other:
      break;
  }
  return 0;
}

HostKey host_key(unsigned code) {
  for (const HostKey key : {HostKey::Space, HostKey::Return, HostKey::Up}) {
    if (virtual_key(key) == code) return key;
  }
  return HostKey::Other;
}

}  // namespace

const char* const kPlatformType = vst3::kPlatformTypeHWND;

// Windows places the window at the screen's top-left: the tests' pixels are read back from GL,
// not off the screen, so several windows may overlap.
struct ViewParent::Parts {
  Parts(unsigned width, unsigned height) : window(width, height) {}
  Win32HostWindow window;
};

ViewParent::ViewParent(unsigned width, unsigned height, int, int)
    : parts_(std::make_unique<Parts>(width, height)) {}

ViewParent::~ViewParent() = default;

bool ViewParent::ok() const {
  return parts_->window.ok();
}

void* ViewParent::handle() const {
  return parts_->window.window();
}

void ViewParent::destroy() {
  parts_->window.destroy();
}

std::size_t ViewParent::children() const {
  return parts_->window.children().size();
}

std::optional<std::pair<unsigned, unsigned>> ViewParent::child_size() const {
  return parts_->window.child_size();
}

// The editor's own picture, cut to the part asked for.
std::vector<Rgb> ViewParent::grab(unsigned width, unsigned height) const {
  const std::vector<Rgb> all = parts_->window.grab();
  const auto size = child_size();
  if (all.empty() || !size || size->first < width || size->second < height) return {};
  std::vector<Rgb> out;
  out.reserve(static_cast<std::size_t>(width) * height);
  for (unsigned y = 0; y < height; ++y) {
    const auto row = all.begin() + static_cast<std::ptrdiff_t>(y) * size->first;
    out.insert(out.end(), row, row + width);
  }
  return out;
}

Rgb ViewParent::pixel(int x, int y) const {
  return parts_->window.pixel(x, y);
}

void ViewParent::move(int x, int y) {
  parts_->window.move(x, y);
}

void ViewParent::press() {
  parts_->window.press();
}

void ViewParent::release() {
  parts_->window.release();
}

void ViewParent::click(int x, int y) {
  parts_->window.click(x, y);
}

void ViewParent::type(std::string_view digits) {
  parts_->window.type(std::string(digits));
}

void ViewParent::tap(HostKey key) {
  parts_->window.tap(virtual_key(key));
}

std::vector<HostKey> ViewParent::key_presses() {
  std::vector<HostKey> keys;
  for (const unsigned code : parts_->window.key_presses()) keys.push_back(host_key(code));
  return keys;
}

bool ViewParent::editor_has_keyboard() const {
  const std::vector<HWND> children = parts_->window.children();
  return !children.empty() && GetFocus() == children.front();
}

struct UiLoop::Parts {
  std::uint64_t thread_timer_ticks = 0;
};

UiLoop::UiLoop() : parts_(std::make_unique<Parts>()) {}
UiLoop::~UiLoop() = default;

vst3::linux_ui::IRunLoop* UiLoop::run_loop() {
  return nullptr;
}

// win32_host_window.h's pump_until, counting the thread timers' messages as they are dispatched.
bool UiLoop::wait_for(const std::function<bool()>& done,
                      const std::vector<vst3_hosting::PlugFrame*>& frames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      if (message.message == WM_TIMER && message.hwnd == nullptr) ++parts_->thread_timer_ticks;
    }
    for (vst3_hosting::PlugFrame* frame : frames) frame->run();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

std::uint64_t UiLoop::timer_ticks() const {
  return parts_->thread_timer_ticks;
}

// A timer left running would still post WM_TIMER to this thread's queue.
std::size_t UiLoop::registrations() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE) != FALSE ? 1 : 0;
}

std::size_t UiLoop::loop_references() const {
  return 0;
}

std::vector<std::string> UiLoop::errors() const {
  return {};
}

int open_handles() {
  DWORD count = 0;
  return GetProcessHandleCount(GetCurrentProcess(), &count) != FALSE ? static_cast<int>(count) : -1;
}

}  // namespace tessork_test
