// The root window's RESOURCE_MANAGER property, the text xrdb writes, set to a test's own for the
// object's life and then put back as it was. Connections opened meanwhile read the test's text.
// [the test's thread]
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace fw::testing {

class RootResources {
 public:
  RootResources(Display* display, std::string_view text)
      : display_(display), root_(DefaultRootWindow(display)), saved_(read()) {
    write(text);
  }
  ~RootResources() {
    if (saved_) {
      write(*saved_);
    } else {
      XDeleteProperty(display_, root_, XA_RESOURCE_MANAGER);
      XSync(display_, False);
    }
  }
  RootResources(const RootResources&) = delete;
  RootResources& operator=(const RootResources&) = delete;

 private:
  std::optional<std::string> read() const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, root_, XA_RESOURCE_MANAGER, 0, 1 << 24, False,
                                          XA_STRING, &type, &format, &count, &after, &data);
    std::optional<std::string> text;
    if (status == Success && type == XA_STRING && format == 8 && data != nullptr) {
      text.emplace(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return text;
  }

  void write(std::string_view text) const {
    XChangeProperty(display_, root_, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XSync(display_, False);
  }

  Display* display_;
  Window root_;
  std::optional<std::string> saved_;
};

}  // namespace fw::testing
