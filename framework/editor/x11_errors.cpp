#include "framework/editor/x11_errors.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace fw {

struct XErrorRegistry {
  std::mutex mutex;
  std::vector<XErrorTrap*> traps;  // innermost last
  XErrorHandler previous = nullptr;

  static XErrorRegistry& get() {
    static XErrorRegistry registry;
    return registry;
  }

  static int handle(Display* display, XErrorEvent* event) {
    XErrorRegistry& self = get();
    XErrorHandler previous = nullptr;
    {
      std::lock_guard lock(self.mutex);
      const auto trap =
          std::find_if(self.traps.rbegin(), self.traps.rend(),
                       [display](const XErrorTrap* t) { return t->display_ == display; });
      if (trap != self.traps.rend()) {
        if ((*trap)->error_code_ == 0) (*trap)->error_code_ = event->error_code;
        return 0;
      }
      previous = self.previous;
    }
    // Called unlocked: the host's handler may well make Xlib calls of its own.
    return previous != nullptr ? previous(display, event) : 0;
  }

  void add(XErrorTrap* trap) {
    std::lock_guard lock(mutex);
    if (traps.empty()) previous = XSetErrorHandler(&XErrorRegistry::handle);
    traps.push_back(trap);
  }

  void remove(XErrorTrap* trap) {
    std::lock_guard lock(mutex);
    traps.erase(std::find(traps.begin(), traps.end(), trap));
    if (!traps.empty()) return;
    // Someone may have installed a handler over ours meanwhile: leave theirs in place.
    const XErrorHandler current = XSetErrorHandler(previous);
    if (current != &XErrorRegistry::handle) XSetErrorHandler(current);
    previous = nullptr;
  }

  int code_of(const XErrorTrap* trap) {
    std::lock_guard lock(mutex);
    return trap->error_code_;
  }
};

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  XErrorRegistry::get().add(this);
}

XErrorTrap::~XErrorTrap() {
  // Outside the registry's lock: the sync may run the handler, which takes it.
  XSync(display_, False);
  XErrorRegistry::get().remove(this);
}

int XErrorTrap::error_code() {
  XSync(display_, False);
  return XErrorRegistry::get().code_of(this);
}

}  // namespace fw
