/*
 * The signal handler does no more than set a flag, which stays set because nothing here clears it.
 */
#include "interrupt.h"

#include <csignal>

namespace render {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void on_interrupt(int) {
  g_interrupted = 1;
}

}  // namespace

void catch_interrupts() {
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
}

bool interrupted() {
  return g_interrupted != 0;
}

}  // namespace render
