// The editor's cost on Mesa's software renderer, in a real child window on an X server (make bench
// runs this suite inside Xvfb): one whole frame of the page at 1040 × 650 (telemetry drain, page,
// grip, ImGui render, GL draw, buffer swap; or only the first four for an unchanged picture), and
// opening the window (X window, GL context, ImGui
// context, font atlas and renderer). Real time is the figure to read: llvmpipe rasterises on
// worker threads whose CPU time the main thread's clock does not see.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "framework/editor/editor_scale.h"
#include "framework/editor/editor_window.h"
#include "tessork/plugin/editor_bridge.h"

// Last: Xlib's Bool and Status macros would rename our own types.
#include "framework/editor/x11_display.h"
#include "framework/editor/x11_platform_window.h"

namespace {

double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A host's top-level window for the editor to embed into.
struct Parent {
  Display* display = fw::open_display(std::chrono::seconds(1));
  Window window = 0;
  Parent() {
    if (display == nullptr) return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1040, 650, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
  }
  ~Parent() {
    if (display == nullptr) return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
};

class NoGestures final : public fw::GestureSink {
  void begin(const fw::Param&) override {}
  void set(const fw::Param&, double) override {}
  void end(const fw::Param&) override {}
};

struct Editor {
  std::shared_ptr<tessork::PluginParams> params = std::make_shared<tessork::PluginParams>();
  std::shared_ptr<tessork::TelemetryQueue> telemetry = std::make_shared<tessork::TelemetryQueue>();
  tessork::EditorBridge bridge{params, telemetry};
};

// The window system's half and the editor window drawn into it, which goes first.
struct OpenEditor {
  std::unique_ptr<fw::X11PlatformWindow> platform;
  std::unique_ptr<fw::EditorWindow> window;

  OpenEditor(const Parent& parent, Editor& editor, const char** error)
      : platform(fw::X11PlatformWindow::create(parent.window,
                                               fw::to_physical(editor.bridge.size(), 1), error)),
        window(platform ? fw::EditorWindow::open(*platform, editor.bridge, 1.0f, error) : nullptr) {
  }
  ~OpenEditor() { window.reset(); }
};

void BM_EditorFrame(benchmark::State& state) {
  Parent parent;
  Editor editor;
  const char* error = nullptr;
  OpenEditor open(parent, editor, &error);
  fw::EditorWindow* window = open.window.get();
  if (window == nullptr) {
    state.SkipWithError(error != nullptr ? error : "no window");
    return;
  }
  window->show();
  NoGestures gestures;
  tessork::Telemetry record;
  record.band_pitch = 55.0f;
  record.levels = {-20.0f, -30.0f, -40.0f, -50.0f};
  const double cpu_start = process_cpu_seconds();
  const bool redraw = state.range(0) != 0;
  for (auto _ : state) {
    editor.telemetry->push(record);
    window->pump();
    if (redraw) window->invalidate();
    benchmark::DoNotOptimize(window->draw(gestures));
  }
  // Every thread of ours, llvmpipe's rasterisers included (not the X server's own work).
  state.counters["process_cpu_ms"] = benchmark::Counter((process_cpu_seconds() - cpu_start) * 1e3 /
                                                        static_cast<double>(state.iterations()));
}
// Arg 1: every frame drawn, as while the picture moves; 0: an idle page, whose unchanged frames
// are not drawn again.
BENCHMARK(BM_EditorFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorOpen(benchmark::State& state) {
  Parent parent;
  Editor editor;
  for (auto _ : state) {
    const char* error = nullptr;
    auto open = std::make_unique<OpenEditor>(parent, editor, &error);
    if (open->window == nullptr) {
      state.SkipWithError(error != nullptr ? error : "no window");
      return;
    }
    state.PauseTiming();
    open.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
