#include "tests/support/host_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace tessork_test {

unsigned long HostKeyboard::keysym_of(char c) {
  if (c == '-') return XK_minus;
  if (c == '.') return XK_period;
  return static_cast<unsigned char>(c);  // digits and lower-case letters are their own keysyms
}

HostKeyboard::HostKeyboard() : display_(XOpenDisplay(nullptr)) {}

HostKeyboard::~HostKeyboard() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Synced, so the events of several connections reach the server in the order they were made.
void HostKeyboard::key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(pause_);
}

void HostKeyboard::tap(unsigned long keysym) {
  key(keysym, true);
  key(keysym, false);
}

void HostKeyboard::type(std::string_view text) {
  for (const char c : text) tap(keysym_of(c));
}

void HostKeyboard::enter() {
  tap(XK_Return);
}

void HostKeyboard::escape() {
  tap(XK_Escape);
}

}  // namespace tessork_test
