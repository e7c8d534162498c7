#include "tests/support/host_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace tessork_test {

namespace {

// As for the pointer: the editor's connection reads the events a little later, and a press and
// its release belong in separate editor frames.
void settle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

unsigned long keysym_of(char c) {
  if (c == '-') return XK_minus;
  if (c == '.') return XK_period;
  return static_cast<unsigned char>(c);  // digits and lower-case letters are their own keysyms
}

}  // namespace

HostKeyboard::HostKeyboard() : display_(XOpenDisplay(nullptr)) {}

HostKeyboard::~HostKeyboard() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void HostKeyboard::tap(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XSync(display_, False);
  settle();
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
  settle();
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
