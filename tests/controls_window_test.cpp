// The editor's controls in a real X11 window: every edit made with the pointer or the keyboard
// reaches the host as one paired gesture on the right parameter, with the value in the host's
// domain (floats normalised over their range, stepped parameters counted from their minimum),
// and the two views and the pitch popup show on screen as the page lays them out.
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/fonts.h"
#include "common/ui/theme.h"
#include "framework/editor/headless_frame.h"
#include "tests/support/editor_harness.h"
#include "tests/support/host_keyboard.h"

namespace tessork_test {
namespace {

using clap_test::OutputEvents;
using tessork::Knob;

constexpr unsigned kWidth = 1040;
constexpr unsigned kHeight = 650;

// The page laid out windowless with the editor's fonts, for the settings and clicks a test has
// brought the real editor to: where its controls are. One model at a time: a context that is
// current when the next is created stays current.
class PageModel {
 public:
  PageModel(tessork::Source source, tessork::View view)
      : frame_(
            [this](ImGuiIO& io) {
              fonts_ = ui::add_fonts(*io.Fonts);
              ui::apply_theme(ImGui::GetStyle());
            },
            ImVec2(kWidth, kHeight)) {
    settings_.source = source;
    state_.view = view;
    frame_.leave();
    draw();
  }

  void click(const ui::Rect& r) {
    frame_.click(centre(r), [this] { draw_once(); });
    frame_.leave();
    draw();  // an auto-sized window knows its size from its second frame
  }
  const tessork::PageLayout& layout() const { return layout_; }

 private:
  void draw_once() { layout_ = tessork::draw_page(*fonts_, settings_, state_); }
  void draw() {
    frame_.frame([this] { draw_once(); });
    frame_.frame([this] { draw_once(); });
  }

  std::optional<ui::Fonts> fonts_;
  fw::HeadlessFrame frame_;
  tessork::Settings settings_;
  tessork::UiState state_;
  tessork::PageLayout layout_{};
};

enum class Popup { Closed, Open };

tessork::PageLayout laid_out(tessork::Source source = tessork::Source::Audio,
                             tessork::View view = tessork::View::Main,
                             Popup popup = Popup::Closed) {
  PageModel model(source, view);
  if (popup == Popup::Open) model.click(*model.layout().header.pitch_source.chip);
  return model.layout();
}

std::pair<int, int> pixel_of(ImVec2 p) {
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

void click(HostWindow& w, const ui::Rect& r) {
  const auto [x, y] = pixel_of(centre(r));
  w.click(x, y);
}

struct Expected {
  const char* param;
  double value;  // the last value, in the host's domain
  bool drag;     // one value or more between begin and end, rising; otherwise exactly one
};

// One user input: XTEST events at window coordinates, keys by keysym.
struct Step {
  enum Kind { Move, Press, Release, KeyDown, KeyUp } kind;
  int x = 0;
  int y = 0;
  unsigned long keysym = 0;
};
using Steps = std::vector<Step>;

Steps click_at(const ui::Rect& r) {
  const auto [x, y] = pixel_of(centre(r));
  return {{Step::Move, x, y}, {Step::Press}, {Step::Release}};
}

Steps typed(std::string_view text) {
  Steps steps;
  for (const char c : text) {
    const unsigned long sym = c == '\n' ? 0xFF0D : HostKeyboard::keysym_of(c);  // XK_Return
    steps.push_back({Step::KeyDown, 0, 0, sym});
    steps.push_back({Step::KeyUp, 0, 0, sym});
  }
  return steps;
}

Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct EditRow {
  const char* name;
  // Every position is worked out before the first event is sent, so nothing slows the burst.
  std::function<Steps()> steps;
  std::vector<Expected> expected;
};

const std::array kEdits = {
    EditRow{"a knob drag: Drive up 80 px",
            [] {
              const auto [x, y] = pixel_of(centre((*laid_out().knobs[Knob::Drive]).knob.square));
              Steps steps = {{Step::Move, x, y}, {Step::Press}};
              for (int i = 1; i <= 4; ++i) steps.push_back({Step::Move, x, y - 20 * i});
              return steps + Steps{{Step::Release}};
            },
            // 80 of 180 px over the 48 dB range: +21.33 dB, 0.9444 of the range.
            {{"drive", (24.0 + 48.0 * 80 / 180) / 48, true}}},
    EditRow{"a typed value: Depth 25",
            [] { return click_at((*laid_out().knobs[Knob::Depth]).field) + typed("25\n"); },
            {{"depth", 0.25, false}}},
    EditRow{"a preset: SUB + BODY",
            [] { return click_at(laid_out().splits.presets[1]); },
            {{"low", 2 - 1, false}, {"mid", 6 - 2, false}, {"high", 24 - 3, false}}},
    EditRow{"BYPASS", [] { return click_at(laid_out().header.bypass); }, {{"bypass", 1, false}}},
    EditRow{"a source button: NOTE",
            [] { return click_at(laid_out().header.pitch_source.sources[2]); },
            {{"source", 2, false}}},
    EditRow{"the popup's note: C from F1",
            [] {
              const tessork::PageLayout note =
                  laid_out(tessork::Source::Note, tessork::View::Main, Popup::Open);
              return click_at(laid_out().header.pitch_source.sources[2]) +
                     click_at(*laid_out(tessork::Source::Note).header.pitch_source.chip) +
                     click_at(note.header.pitch_source.popup->picker->classes[0]);
            },
            {{"source", 2, false}, {"note", 24 - 12, false}}},
};

void send(const Steps& steps, HostWindow& w, HostKeyboard& k) {
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::Move:
        w.move(s.x, s.y);
        break;
      case Step::Press:
        w.press();
        break;
      case Step::Release:
        w.release();
        break;
      case Step::KeyDown:
      case Step::KeyUp:
        k.key(s.keysym, s.kind == Step::KeyDown);
        break;
    }
  }
}

// The events of one parameter make one gesture: a begin, values, an end.
void expect_one_gesture(const std::vector<OutputEvents::Pushed>& events, const Expected& e) {
  SCOPED_TRACE(e.param);
  const clap_id id = id_of(e.param);
  std::vector<OutputEvents::Pushed> mine;
  for (const auto& ev : events)
    if (ev.param_id == id) mine.push_back(ev);
  ASSERT_GE(mine.size(), 3u);
  EXPECT_EQ(mine.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(mine.back().type, CLAP_EVENT_PARAM_GESTURE_END);
  for (std::size_t i = 1; i + 1 < mine.size(); ++i) {
    EXPECT_EQ(mine[i].type, CLAP_EVENT_PARAM_VALUE) << "event " << i;
  }
  if (!e.drag) {
    EXPECT_EQ(mine.size(), 3u) << "one value";
  }
  for (std::size_t i = 2; e.drag && i + 1 < mine.size(); ++i) {
    EXPECT_GE(mine[i].value, mine[i - 1].value) << "an upward drag only rises";
  }
  EXPECT_NEAR(mine[mine.size() - 2].value, e.value, 1e-4);
}

class ControlsWindow : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(session.host.errors(), std::vector<std::string>{}); }
  Session session;
};

// Each edit made in one burst, as a fast hand or a slow frame makes it, and again with 30 ms
// between events: every event reaches the page in its own order, however the frames fall.
TEST(ControlsToHost, EveryEditInABurstIsOnePairedGestureOnItsParameter) {
  for (const int pause_ms : {0, 30}) {
    for (const bool processing : {false, true}) {
      for (const EditRow& row : kEdits) {
        SCOPED_TRACE(std::string(row.name) + (processing ? ", processing" : ", inactive") + ", " +
                     std::to_string(pause_ms) + " ms apart");
        const Steps steps = row.steps();
        Session s;
        HostWindow parent(0, 0, kWidth, kHeight);
        HostKeyboard keyboard;
        ASSERT_TRUE(parent.ok());
        ASSERT_TRUE(keyboard.ok());
        parent.take_focus();
        parent.set_pause(std::chrono::milliseconds(pause_ms));
        keyboard.set_pause(std::chrono::milliseconds(pause_ms));
        if (processing) {
          ASSERT_TRUE(s.start(48000, 256));
        }
        ASSERT_TRUE(open_editor(s, parent));
        send(steps, parent, keyboard);

        std::vector<OutputEvents::Pushed> events;
        AudioBlock block(2, 256, false);
        const auto ended = [&](const Expected& e) {
          for (const auto& ev : events)
            if (ev.param_id == id_of(e.param) && ev.type == CLAP_EVENT_PARAM_GESTURE_END)
              return true;
          return false;
        };
        const bool all_ended = wait_for({&s}, [&] {
          if (processing) {
            s.plugin.process(block, 256, InputEvents());
          } else if (s.host.flush_requests > 0) {
            s.plugin.flush(InputEvents());
          }
          for (const auto& e : s.plugin.take_param_events()) events.push_back(e);
          for (const Expected& e : row.expected)
            if (!ended(e)) return false;
          return true;
        });
        EXPECT_TRUE(all_ended);
        for (const Expected& e : row.expected) expect_one_gesture(events, e);
        for (const auto& ev : events) {
          bool expected_param = false;
          for (const Expected& e : row.expected) expected_param |= ev.param_id == id_of(e.param);
          EXPECT_TRUE(expected_param) << "an edit of parameter " << ev.param_id;
        }
        EXPECT_TRUE(parent.key_presses().empty()) << "the typed keys were the page's";
        if (processing) s.plugin.stop_processing();
        close_editor(s);
        EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
      }
    }
  }
}

// A pixel within a pixel of `p` that shows `hex`.
bool shows_near(Session& s, const HostWindow& w, ImVec2 p, std::uint32_t hex, int tolerance) {
  return wait_for({&s}, [&] {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (near(w.pixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy), rgb(hex),
                 tolerance))
          return true;
    return false;
  });
}

// A point on the knob's track at `degrees`, clockwise from the positive x axis.
ImVec2 on_track(const ui::KnobColumnResult& k, float degrees) {
  const ui::Rect& sq = k.knob.square;
  const float r = 0.46f * sq.width();
  const float a = degrees * std::numbers::pi_v<float> / 180;
  return {centre(sq).x + r * std::cos(a), centre(sq).y + r * std::sin(a)};
}

void screenshot(const HostWindow& w, const char* name) {
  const char* out = std::getenv("TESSORK_TEST_OUTPUT");
  const std::filesystem::path folder = out != nullptr ? out : ".";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(write_png((folder / name).string(), w.grab(kWidth, kHeight), kWidth, kHeight));
}

constexpr std::uint32_t kPink = 0xFF0160;
constexpr std::uint32_t kDim = 0x464A52;
constexpr std::uint32_t kSelected = 0x6E062E;
constexpr std::uint32_t kWindowFill = 0x191B1F;

TEST_F(ControlsWindow, MainAndAdvancedViewsShowTheirKnobs) {
  HostWindow parent(0, 0, kWidth, kHeight);
  ASSERT_TRUE(open_editor(session, parent));
  const tessork::PageLayout main = laid_out();
  const auto& depth = *main.knobs[Knob::Depth];
  // Depth at 50 %: the value arc runs from 135° to 270°, the track on to 405°.
  EXPECT_TRUE(shows_near(session, parent, on_track(depth, 180), kPink, 24)) << "Depth's arc";
  EXPECT_TRUE(shows_near(session, parent, on_track(depth, 360), kDim, 12)) << "Depth's track";
  EXPECT_TRUE(shows(session, parent, fill_point(main.header.pitch_source.sources[0]), kSelected))
      << "AUDIO selected";
  EXPECT_TRUE(shows(session, parent, fill_point(main.splits.presets[0]), kSelected))
      << "CLASSIC selected";
  parent.move(kWidth / 2, kHeight - 20);
  screenshot(parent, "editor-main.png");

  click(parent, main.header.view_buttons[1]);
  parent.move(kWidth / 2, kHeight - 20);
  const tessork::PageLayout advanced = laid_out(tessork::Source::Audio, tessork::View::Advanced);
  // Gate at −42 dB of −60 to −20: 45 % of the sweep, to 256.5°.
  const auto& gate = *advanced.knobs[Knob::Gate];
  EXPECT_TRUE(shows_near(session, parent, on_track(gate, 200), kPink, 24)) << "Gate's arc";
  EXPECT_TRUE(shows_near(session, parent, on_track(gate, 330), kDim, 12)) << "Gate's track";
  EXPECT_TRUE(shows(session, parent, fill_point(*advanced.splits.snap), 0x23262B))
      << "SNAP TO SEMITONE, off";
  screenshot(parent, "editor-advanced.png");
  close_editor(session);
}

TEST_F(ControlsWindow, PitchPopupForAudioAndForNote) {
  HostWindow parent(0, 0, kWidth, kHeight);
  ASSERT_TRUE(open_editor(session, parent));
  const tessork::PageLayout audio =
      laid_out(tessork::Source::Audio, tessork::View::Main, Popup::Open);
  click(parent, *audio.header.pitch_source.chip);
  const ui::PitchPopupLayout popup = *audio.header.pitch_source.popup;
  parent.move(kWidth / 2, kHeight - 20);
  EXPECT_TRUE(shows(session, parent, fill_point(popup.key_lock[0]), kSelected)) << "off selected";
  EXPECT_TRUE(
      shows(session, parent,
            {static_cast<int>(popup.window.max.x) - 4, static_cast<int>(popup.window.max.y) - 4},
            kWindowFill))
      << "the popup's fill";
  EXPECT_LE(popup.window.max.x, kWidth);
  screenshot(parent, "popup-audio.png");

  click(parent, audio.header.pitch_source.sources[2]);  // closes it, selects NOTE
  const tessork::PageLayout note =
      laid_out(tessork::Source::Note, tessork::View::Main, Popup::Open);
  click(parent, *note.header.pitch_source.chip);
  const ui::PitchPopupLayout picker = *note.header.pitch_source.popup;
  parent.move(kWidth / 2, kHeight - 20);
  EXPECT_TRUE(shows(session, parent, fill_point(picker.picker->classes[5]), kSelected))
      << "F selected";
  screenshot(parent, "popup-note.png");

  HostKeyboard keyboard;
  keyboard.escape();
  const std::pair<int, int> f = fill_point(picker.picker->classes[5]);
  EXPECT_TRUE(wait_for({&session}, [&] {
    return !near(parent.pixel(f.first, f.second), rgb(kSelected));
  })) << "Escape closes it";
  close_editor(session);
}

}  // namespace
}  // namespace tessork_test
