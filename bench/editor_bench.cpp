// The editor's cost on Mesa's software renderer, in a real child window of the host's window (make
// bench runs this suite inside Xvfb; make bench-windows also runs the Windows build's under Wine,
// whose WGL draws through the same Mesa): one whole frame of the page at 1040 × 650 (the host's
// events, telemetry drain, page, grip, ImGui render, GL draw, buffer swap; or only the first
// five for an unchanged picture), and opening the window (child window, GL context, ImGui context,
// font atlas and renderer). Real time is the figure to read: llvmpipe rasterises on worker threads
// whose CPU time the main thread's clock does not see.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "framework/editor/editor_scale.h"
#include "framework/editor/editor_window.h"
#include "tessork/plugin/editor_bridge.h"

#include "bench/editor_host.h"

namespace {

double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
  std::unique_ptr<fw::PlatformWindow> platform;
  std::unique_ptr<fw::EditorWindow> window;

  OpenEditor(editor_bench::Host& host, Editor& editor, const char** error)
      : platform(host.open(fw::to_physical(editor.bridge.size(), 1), error)),
        window(platform ? fw::EditorWindow::open(*platform, editor.bridge, 1.0f, error) : nullptr) {
  }
  ~OpenEditor() { window.reset(); }
};

void BM_EditorFrame(benchmark::State& state) {
  editor_bench::Host host;
  Editor editor;
  const char* error = nullptr;
  OpenEditor open(host, editor, &error);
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
    host.run_events();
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
  editor_bench::Host host;
  Editor editor;
  for (auto _ : state) {
    const char* error = nullptr;
    auto open = std::make_unique<OpenEditor>(host, editor, &error);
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
