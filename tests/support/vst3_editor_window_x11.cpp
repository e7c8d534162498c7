// The X11 host: a top-level window on the test's own connection with XTEST for the pointer and
// keys (host_window.h, host_keyboard.h), and the host's run loop run on the test's thread.
#include <dirent.h>

#include <chrono>
#include <thread>

#include "framework/vst3_host/run_loop.h"
#include "tests/support/host_keyboard.h"
#include "tests/support/host_window.h"
#include "tests/support/vst3_editor_window.h"

// After everything else: Xlib's macros break other headers.
#include <X11/keysym.h>

namespace tessork_test {
namespace {

// Other falls out of the switch to XK_VoidSymbol, which equals none of the three named keysyms, so
// host_key() can compare against these answers without a special case.
unsigned long keysym(HostKey key) {
  switch (key) {
    case HostKey::Space:
      return XK_space;
    case HostKey::Return:
      return XK_Return;
    case HostKey::Up:
      return XK_Up;
    case HostKey::Other:
      break;
  }
  return XK_VoidSymbol;
}

// The inverse of keysym(), found by trying the named keys in turn. A key added to HostKey needs a
// case above and a place in this list, or its presses come back as Other, as XK_a does.
HostKey host_key(unsigned long sym) {
  for (const HostKey key : {HostKey::Space, HostKey::Return, HostKey::Up}) {
    if (keysym(key) == sym) return key;
  }
  return HostKey::Other;
}

// Counts the names in a folder that do not begin with a dot, which leaves out "." and ".."; -1
// when the folder cannot be opened, so a failure is not mistaken for an empty one.
int entries(const char* folder) {
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  return count;
}

}  // namespace

const char* const kPlatformType = vst3::kPlatformTypeX11EmbedWindowID;

struct ViewParent::Parts {
  Parts(unsigned width, unsigned height, int x, int y) : window(x, y, width, height) {}
  HostWindow window;
  HostKeyboard keyboard;
};

ViewParent::ViewParent(unsigned width, unsigned height, int x, int y)
    : parts_(std::make_unique<Parts>(width, height, x, y)) {
  if (ok()) parts_->window.take_focus();  // as the host's window has it while the user works in it
}

ViewParent::~ViewParent() = default;

bool ViewParent::ok() const {
  return parts_->window.ok() && parts_->keyboard.ok();
}

void* ViewParent::handle() const {
  // The window id itself travels in the pointer's bits. It is not an address and must not be
  // dereferenced.
  return reinterpret_cast<void*>(parts_->window.xid());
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

std::vector<Rgb> ViewParent::grab(unsigned width, unsigned height) const {
  return parts_->window.grab(width, height);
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
  parts_->keyboard.type(digits);
}

void ViewParent::tap(HostKey key) {
  parts_->keyboard.tap(keysym(key));
}

std::vector<HostKey> ViewParent::key_presses() {
  std::vector<HostKey> keys;
  for (const unsigned long sym : parts_->window.key_presses()) keys.push_back(host_key(sym));
  return keys;
}

bool ViewParent::editor_has_keyboard() const {
  // Inferred from the host's window being without the focus, which is why the constructor gives it
  // the focus first.
  return !parts_->window.has_focus();
}

struct UiLoop::Parts {
  vst3_hosting::RunLoop loop;
};

UiLoop::UiLoop() : parts_(std::make_unique<Parts>()) {}
UiLoop::~UiLoop() = default;

vst3::linux_ui::IRunLoop* UiLoop::run_loop() {
  return &parts_->loop;
}

// Frames run before `done` is asked, so a condition may depend on a resize delivered in the same
// pass. `done` is asked before the clock is read, so it is tried at least once and a success on
// the last pass still counts.
bool UiLoop::wait_for(const std::function<bool()>& done,
                      const std::vector<vst3_hosting::PlugFrame*>& frames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    for (vst3_hosting::PlugFrame* frame : frames) frame->run();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    parts_->loop.run_once(std::chrono::milliseconds(5));
  }
}

std::uint64_t UiLoop::timer_ticks() const {
  return parts_->loop.ticks();
}

std::size_t UiLoop::registrations() {
  return parts_->loop.timers() + parts_->loop.event_handlers();
}

std::size_t UiLoop::loop_references() const {
  // One reference is the host's own and is taken off: a count of 3 reports 2, and a count of 1
  // reports 0.
  return parts_->loop.references() - 1;
}

std::vector<std::string> UiLoop::errors() const {
  return parts_->loop.errors();
}

// Linux keeps one entry per thread of the process in this folder.
int thread_count() {
  return entries("/proc/self/task");
}

// The descriptor that opendir() holds while reading is listed too, so 5 open descriptors give 6.
// Compare two results of this function rather than one with an absolute number.
int open_handles() {
  return entries("/proc/self/fd");
}

}  // namespace tessork_test
