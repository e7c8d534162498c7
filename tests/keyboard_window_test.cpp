// The keyboard shared by the editor and its host, in a real X11 window: what was clicked last
// decides which keys the page takes, every other key goes on to the host's window, where the
// host's shortcuts (Space to play, Ctrl+Z) expect it, and the host's window has the keyboard focus
// again as soon as the page takes no keys.
#include <gtest/gtest.h>
#include <imgui.h>

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/editor_harness.h"
#include "tests/support/host_keyboard.h"

namespace tessork_test {
namespace {

using clap_test::OutputEvents;
using tessork::Knob;

constexpr unsigned kWidth = 1040;
constexpr unsigned kHeight = 650;

enum class Clicked { Preset, Knob, Field, EmptyPage };

struct KeyRow {
  const char* name;
  Clicked clicked;
  unsigned long keysym;
  bool to_editor;
};

constexpr std::array<KeyRow, 20> kRows = {{
    {"preset, Space", Clicked::Preset, XK_space, false},
    {"preset, a letter", Clicked::Preset, XK_q, false},
    {"preset, an arrow", Clicked::Preset, XK_Left, false},
    {"preset, Enter", Clicked::Preset, XK_Return, false},
    {"preset, Escape", Clicked::Preset, XK_Escape, false},
    {"knob, Space", Clicked::Knob, XK_space, false},
    {"knob, a letter", Clicked::Knob, XK_q, false},
    {"knob, an arrow", Clicked::Knob, XK_Left, true},
    {"knob, Enter", Clicked::Knob, XK_Return, true},
    {"knob, Escape", Clicked::Knob, XK_Escape, true},
    {"value field, Space", Clicked::Field, XK_space, true},
    {"value field, a letter", Clicked::Field, XK_q, true},
    {"value field, an arrow", Clicked::Field, XK_Left, true},
    {"value field, Enter", Clicked::Field, XK_Return, true},
    {"value field, Escape", Clicked::Field, XK_Escape, true},
    {"empty page, Space", Clicked::EmptyPage, XK_space, false},
    {"empty page, a letter", Clicked::EmptyPage, XK_q, false},
    {"empty page, an arrow", Clicked::EmptyPage, XK_Left, false},
    {"empty page, Enter", Clicked::EmptyPage, XK_Return, false},
    {"empty page, Escape", Clicked::EmptyPage, XK_Escape, false},
}};

std::pair<int, int> target(Clicked clicked, const tessork::PageLayout& layout) {
  const ImVec2 p = clicked == Clicked::Preset ? centre(layout.splits.presets[1])
                   : clicked == Clicked::Knob ? centre((*layout.knobs[Knob::Depth]).knob.square)
                   : clicked == Clicked::Field
                       ? centre((*layout.knobs[Knob::Depth]).field)
                       : ImVec2(3, centre(layout.knob_card).y);  // the page's left margin
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

// Whether Depth reaches `value` (normalised) at the host within the harness's wait.
bool depth_becomes(Session& s, double value) {
  return wait_for({&s}, [&] {
    if (s.host.flush_requests > 0) s.plugin.flush(InputEvents());
    const std::vector<OutputEvents::Pushed> events = s.plugin.take_param_events();
    return std::any_of(events.begin(), events.end(), [&](const OutputEvents::Pushed& e) {
      return e.param_id == id_of("depth") && e.type == CLAP_EVENT_PARAM_VALUE &&
             std::abs(e.value - value) < 1e-4;
    });
  });
}

// What the page does with a key it takes, seen from the host: a knob steps Depth with the arrow
// and lets go of the keyboard on Enter or Escape; a field ends its edit on Enter or Escape, and
// otherwise is finished with "7" and Enter, where the arrow has moved the caret before the
// selected "50.0" (750, clamped to 100 %) and Space and the letter typed nothing.
bool editor_answers(Session& s, HostWindow& parent, HostKeyboard& keyboard, const KeyRow& row) {
  if (row.keysym == XK_Return || row.keysym == XK_Escape) {
    return wait_for({&s}, [&] { return parent.has_focus(); });
  }
  if (row.clicked == Clicked::Knob) return depth_becomes(s, 0.49);
  keyboard.type("7");
  keyboard.enter();
  return depth_becomes(s, row.keysym == XK_Left ? 1.0 : 0.07);
}

TEST(KeyboardWindow, TheLastClickDecidesWhetherAKeyIsTheEditorsOrTheHosts) {
  const tessork::PageLayout layout = layout_at(ImVec2(kWidth, kHeight));
  for (const KeyRow& row : kRows) {
    SCOPED_TRACE(row.name);
    Session s;
    HostWindow parent(0, 0, kWidth, kHeight);
    HostKeyboard keyboard;
    ASSERT_TRUE(parent.ok());
    ASSERT_TRUE(keyboard.ok());
    parent.take_focus();  // as the host's window has it while the user works in the host
    ASSERT_TRUE(open_editor(s, parent));
    const auto [x, y] = target(row.clicked, layout);
    parent.click(x, y);
    if (row.clicked == Clicked::Knob || row.clicked == Clicked::Field) {
      EXPECT_TRUE(wait_for({&s}, [&] { return !parent.has_focus(); }))
          << "the editor holds the keyboard while the page takes keys";
    }
    (void)parent.key_presses();

    keyboard.tap(row.keysym);
    if (row.to_editor) {
      EXPECT_TRUE(editor_answers(s, parent, keyboard, row));
      EXPECT_EQ(parent.key_presses(), std::vector<unsigned long>{}) << "none for the host";
    } else {
      std::vector<unsigned long> got;
      EXPECT_TRUE(wait_for({&s}, [&] {
        for (const unsigned long k : parent.key_presses()) got.push_back(k);
        return !got.empty();
      }));
      EXPECT_EQ(got, std::vector<unsigned long>{row.keysym}) << "the host's window got the key";
    }
    if (row.keysym == XK_Return || row.keysym == XK_Escape) {
      EXPECT_TRUE(parent.has_focus()) << "the keyboard is the host's again";
    }
    close_editor(s);
    EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tessork_test
