// The editor's frames through each plug-in front, as a host meets them: Tessork.clap's gui
// extension and Tessork.vst3's IPlugView, open at once in two real windows of the host's (make
// bench runs this suite inside Xvfb), each drawing on a GUI thread of its own while the host's
// main thread runs its loop: the VST3 host's run loop, whose timer takes the editor's gestures and
// size requests, and nothing the CLAP host needs. Both fronts drive the same editor session, so a
// frame should cost the same through either; side by side, they meet the same load.
// The time is the CPU time of the threads each editor started (its GUI thread and Mesa's
// rasterisers, all kept on one CPU; the X server's work is another process's) per frame, the
// VST3 editor's as the benchmark's time and the CLAP editor's as clap_ms:
//   - drawn: before each frame the host moves Depth between 25 % and 75 % in both, and the frame
//     ends when both windows show it;
//   - unchanged: idle pages, whose frames the pacer runs every 40 ms, its longest wait.
// Linux only: on Windows the editor draws on the host's main thread, where no clock tells its
// cost apart from the host's.
#include <benchmark/benchmark.h>
#include <clap/ext/gui.h>
#include <clap/ext/params.h>
#include <imgui.h>
#include <sched.h>
#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "common/ui/fonts.h"
#include "common/ui/theme.h"
#include "framework/clap_host/bare_host.h"
#include "framework/clap_host/input_event_list.h"
#include "framework/clap_host/instance.h"
#include "framework/clap_host/library.h"
#include "framework/clap_host/output_event_list.h"
#include "framework/editor/headless_frame.h"
#include "framework/params/param_id.h"
#include "framework/vst3/interfaces/component.h"
#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3_host/com_ptr.h"
#include "framework/vst3_host/host_context.h"
#include "framework/vst3_host/module.h"
#include "framework/vst3_host/plug_frame.h"
#include "framework/vst3_host/run_loop.h"
#include "tessork/ui/page.h"

// After everything else: Xlib's macros break other headers.
#include <X11/Xutil.h>

#include "framework/editor/x11_display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kWidth = 1040;
constexpr unsigned kHeight = 650;
constexpr std::chrono::milliseconds kIdleFrame{40};  // FramePacer::kLongestWait
// The second window's left edge: clear of the first one's points, and its own on a 1280 px screen.
constexpr int kSecondWindowX = 600;

std::set<pid_t> threads() {
  std::set<pid_t> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
  }
  return ids;
}

// The CPU time of threads of this process, by their ids, from the kernel's per-thread clocks (a
// thread's clock id is its inverted id shifted past the per-thread scheduler-clock flags).
double cpu_seconds(const std::set<pid_t>& ids) {
  double total = 0;
  for (const pid_t id : ids) {
    timespec t{};
    const auto clock = static_cast<clockid_t>((~static_cast<unsigned>(id) << 3) | 6u);
    if (clock_gettime(clock, &t) == 0) {
      total += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
  }
  return total;
}

// Every thread of both editors on one CPU, the last the process may use: a busy neighbour or a cold
// core then weighs on both alike (unpinned, runs on a shared machine part by up to 20 %).
void share_one_cpu(const std::set<pid_t>& a, const std::set<pid_t>& b) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
  int last = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) last = cpu;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(last, &one);
  for (const std::set<pid_t>* ids : {&a, &b}) {
    for (const pid_t id : *ids) sched_setaffinity(id, sizeof(one), &one);
  }
}

struct Points {
  std::pair<int, int> accent;     // the accent bar's middle: the page is up
  std::pair<int, int> track_top;  // the top of Depth's knob track: in its arc at 75 %, not at 25 %
};

Points page_points() {
  std::optional<ui::Fonts> fonts;
  fw::HeadlessFrame frame(
      [&](ImGuiIO& io) {
        fonts = ui::add_fonts(*io.Fonts);
        ui::apply_theme(ImGui::GetStyle());
      },
      ImVec2(kWidth, kHeight));
  tessork::Settings settings;
  tessork::UiState state;
  tessork::PageLayout layout{};
  frame.frame([&] { layout = tessork::draw_page(*fonts, settings, state); });
  const auto middle = [](const ui::Rect& r) {
    return std::pair<int, int>(static_cast<int>((r.min.x + r.max.x) / 2),
                               static_cast<int>((r.min.y + r.max.y) / 2));
  };
  const ui::Rect& square = (*layout.knobs[tessork::Knob::Depth]).knob.square;
  const auto [x, y] = middle(square);
  return {middle(layout.header.accent_bar), {x, y - static_cast<int>(0.46f * square.width())}};
}

// A window of the host's at (x, 0), and the pixels the screen shows in it.
class HostWindow {
 public:
  explicit HostWindow(int x) : display_(fw::open_display(std::chrono::seconds(1))), x_(x) {
    if (display_ == nullptr) return;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // placed exactly where asked
    window_ =
        XCreateWindow(display_, DefaultRootWindow(display_), x, 0, kWidth, kHeight, 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~HostWindow() {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  bool ok() const { return display_ != nullptr; }
  unsigned long xid() const { return window_; }
  // The pink of the accent and of a value arc: red high, green low.
  bool pink_at(std::pair<int, int> at) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x_ + at.first, at.second, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 80;
  }

 private:
  Display* display_;
  int x_;
  ::Window window_ = 0;
};

// An editor open through one front, with the host's side of it.
class OpenEditor {
 public:
  virtual ~OpenEditor() = default;
  // Depth, normalised, as host automation sets it.
  virtual void set_depth(double value) = 0;
  // The editor's part of one turn of the host's main loop.
  virtual void run_host() = 0;
};

class ClapEditor final : public OpenEditor {
 public:
  ClapEditor(const HostWindow& parent, const char** error) {
    auto library = clap_hosting::Library::open(TESSORK_CLAP_PATH);
    if (!library.ok()) {
      *error = "Tessork.clap does not load";
      return;
    }
    library_.emplace(std::move(*library));
    auto instance = clap_hosting::Instance::create(*library_, clap_hosting::bare_host());
    if (!instance.ok()) {
      *error = "no instance of Tessork.clap";
      return;
    }
    instance_.emplace(std::move(*instance));
    const clap_plugin_t* p = instance_->plugin();
    gui_ = instance_->extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    params_ = instance_->extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent.xid();
    if (gui_ == nullptr || params_ == nullptr || !gui_->create(p, CLAP_WINDOW_API_X11, false) ||
        !gui_->set_scale(p, 1.0) || !gui_->set_parent(p, &window) || !gui_->show(p)) {
      *error = "the CLAP editor does not open";
      gui_ = nullptr;
    }
  }
  ~ClapEditor() override {
    if (gui_ != nullptr) gui_->destroy(instance_->plugin());
  }

  void set_depth(double value) override {
    clap_hosting::InputEventList events;
    clap_event_param_value_t e{};
    e.header = {sizeof(e), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = fw::param_hash("depth");
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = value;
    events.add(0, e);
    events.select_all();
    params_->flush(instance_->plugin(), events.clap(), clap_hosting::discarding_output_events());
  }
  void run_host() override {}  // a bare host: nothing to call back

 private:
  std::optional<clap_hosting::Library> library_;
  std::optional<clap_hosting::Instance> instance_;
  const clap_plugin_gui_t* gui_ = nullptr;
  const clap_plugin_params_t* params_ = nullptr;
};

class Vst3Editor final : public OpenEditor {
 public:
  Vst3Editor(const HostWindow& parent, const char** error) {
    auto module = vst3_hosting::Module::load(TESSORK_VST3_BUNDLE);
    if (!module.ok()) {
      *error = "Tessork.vst3 does not load";
      return;
    }
    module_.emplace(std::move(*module));
    vst3::PClassInfo info{};
    if (module_->factory()->getClassInfo(0, &info) != vst3::kResultOk) {
      *error = "Tessork.vst3 has no class";
      return;
    }
    component_ = module_->create<vst3::IComponent>(info.cid);
    auto* context = static_cast<vst3::IHostApplication*>(&context_);
    if (!component_ || component_->initialize(context) != vst3::kResultOk) {
      *error = "no instance of Tessork.vst3";
      return;
    }
    controller_ = vst3_hosting::query<vst3::IEditController>(component_.get());
    if (controller_) {
      controller_->setComponentHandler(&handler_);
      view_ = vst3_hosting::ComPtr<vst3::IPlugView>::adopt(controller_->createView(vst3::kEditor));
    }
    const auto scale = vst3_hosting::query<vst3::IPlugViewContentScaleSupport>(view_.get());
    if (!scale || scale->setContentScaleFactor(1.0f) != vst3::kResultTrue ||
        view_->setFrame(&frame_) != vst3::kResultOk ||
        view_->attached(reinterpret_cast<void*>(parent.xid()),
                        vst3::kPlatformTypeX11EmbedWindowID) != vst3::kResultOk) {
      *error = "the VST3 editor does not open";
      view_.reset();
    }
  }
  ~Vst3Editor() override {
    if (view_) {
      view_->setFrame(nullptr);
      view_->removed();
      view_.reset();
    }
    if (controller_) {
      controller_->setComponentHandler(nullptr);
      controller_.reset();
    }
    if (component_) component_->terminate();
  }

  void set_depth(double value) override {
    controller_->setParamNormalized(fw::param_hash("depth"), value);
  }
  // The run loop's wait is the host's.
  void run_host() override {
    frame_.run();
    loop_.run_once(std::chrono::milliseconds(1));
  }

 private:
  vst3_hosting::RunLoop loop_;
  vst3_hosting::PlugFrame frame_{vst3_hosting::ResizeAnswer::OnSizeInside, &loop_};
  vst3_hosting::HostApplication context_;
  vst3_hosting::RecordingComponentHandler handler_;
  std::optional<vst3_hosting::Module> module_;
  vst3_hosting::ComPtr<vst3::IComponent> component_;
  vst3_hosting::ComPtr<vst3::IEditController> controller_;
  vst3_hosting::ComPtr<vst3::IPlugView> view_;
};

// An editor, its window and the threads it started.
struct Opened {
  std::unique_ptr<HostWindow> window;
  std::unique_ptr<OpenEditor> editor;
  std::set<pid_t> threads;
};

template <typename Editor>
Opened open(int x, const char** error) {
  Opened opened;
  opened.window = std::make_unique<HostWindow>(x);
  if (!opened.window->ok()) {
    *error = "no X display";
    return opened;
  }
  const std::set<pid_t> before = threads();
  opened.editor = std::make_unique<Editor>(*opened.window, error);
  for (const pid_t id : threads()) {
    if (before.count(id) == 0) opened.threads.insert(id);
  }
  return opened;
}

// Runs the host's loop until `done`, for at most two seconds.
template <typename Done>
bool run_until(Opened& clap, Opened& vst3, Done done) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    clap.editor->run_host();
    vst3.editor->run_host();
  }
  return true;
}

void BM_EditorFrameThroughEachFront(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  const char* error = nullptr;
  Opened clap = open<ClapEditor>(0, &error);
  Opened vst3 = error == nullptr ? open<Vst3Editor>(kSecondWindowX, &error) : Opened{};
  if (error != nullptr) {
    state.SkipWithError(error);
    return;
  }
  share_one_cpu(clap.threads, vst3.threads);
  const Points points = page_points();
  const auto both_show = [&](bool high) {
    return clap.window->pink_at(points.accent) && vst3.window->pink_at(points.accent) &&
           clap.window->pink_at(points.track_top) == high &&
           vst3.window->pink_at(points.track_top) == high;
  };
  bool high = false;
  clap.editor->set_depth(0.25);
  vst3.editor->set_depth(0.25);
  if (!run_until(clap, vst3, [&] { return both_show(false); })) {
    state.SkipWithError("the pages never showed");
    return;
  }
  double clap_seconds = 0;
  for (auto _ : state) {
    const double clap_before = cpu_seconds(clap.threads);
    const double vst3_before = cpu_seconds(vst3.threads);
    if (drawn) {
      high = !high;
      clap.editor->set_depth(high ? 0.75 : 0.25);
      vst3.editor->set_depth(high ? 0.75 : 0.25);
      if (!run_until(clap, vst3, [&] { return both_show(high); })) {
        state.SkipWithError("a frame never showed the new value");
        return;
      }
    } else {
      const Clock::time_point end = Clock::now() + kIdleFrame;
      run_until(clap, vst3, [&] { return Clock::now() >= end; });
    }
    state.SetIterationTime(cpu_seconds(vst3.threads) - vst3_before);
    clap_seconds += cpu_seconds(clap.threads) - clap_before;
  }
  state.counters["clap_ms"] =
      benchmark::Counter(clap_seconds * 1e3 / static_cast<double>(state.iterations()));
}
// Arg: 1 drawn frames, 0 unchanged ones. Counted iterations: an unchanged frame costs too little
// CPU for a minimum time of it to pass in a run of sensible length. A window of 40 ms holds no
// frame, one or two, as the pacer's period and the window drift apart: only many of them average
// to one frame each.
BENCHMARK(BM_EditorFrameThroughEachFront)
    ->ArgName("drawn")
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorFrameThroughEachFront)
    ->ArgName("drawn")
    ->Arg(0)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
