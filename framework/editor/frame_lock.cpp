/*
 * Hands out one mutex, built thread-safely on the first call.
 */
#include "framework/editor/frame_lock.h"

namespace fw {

std::mutex& imgui_frame_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace fw
