// The host's side of the editor benchmark, one file per window system: a top-level window for the
// editor to embed into, the platform half opened inside it, and the host's event loop, run once
// per frame as a host runs it between frames.
#pragma once

#include <memory>

#include "framework/editor/editor_delegate.h"
#include "framework/editor/platform_window.h"

namespace editor_bench {

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The editor's half of the window system inside the host's window; null with the reason in
  // `error`.
  std::unique_ptr<fw::PlatformWindow> open(fw::EditorSize size, const char** error);
  void run_events();

 private:
  struct Window;
  std::unique_ptr<Window> window_;
};

}  // namespace editor_bench
