/*
 * Tries the X display at once, then again after each doubling sleep that still fits in the
 * patience, and returns the last result.
 */
#include "framework/editor/x11_display.h"

#include <thread>

namespace fw {

Display* open_display(std::chrono::milliseconds patience) {
  Display* display = XOpenDisplay(nullptr);
  std::chrono::milliseconds waited{0};
  // A patience of 31 ms allows sleeps of 1, 2, 4, 8 and 16 ms, so six attempts.
  for (std::chrono::milliseconds wait{1}; display == nullptr && waited + wait <= patience;
       wait *= 2) {
    std::this_thread::sleep_for(wait);
    waited += wait;
    display = XOpenDisplay(nullptr);
  }
  return display;
}

}  // namespace fw
