/*
 * Checks who owns the keyboard and the hint line as knobs gain focus, fields are typed into and
 * other controls are hovered or clicked. A first frame fills the layout, a click on a knob or a
 * press and release on its field changes the focus, and later frames report it through
 * knob_focused, typing and state.hint. where() turns a Target into a point from the latest layout,
 * so the tables can name controls before anything is drawn.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tessork/ui/band_geometry.h"
#include "tessork/ui/band_text.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::Knob;
using tessork::View;
using tessork::test::centre;
using tessork::test::PageFixture;

constexpr const char* kDepthHelp =
    "How much of the compression is applied. 0 % is a clean crossover sum.";
// Fits the fixture's default 1040 × 650 display; a height of 610 would put it outside.
const ImVec2 kEmptyPage = {600, 630};  // on the hint line, which takes no clicks

ImVec2 knob_centre(const PageFixture& page, Knob k) {
  return centre(page.layout.knobs[k]->knob.square);
}

enum class Target { EdgeMarker, Preset, Plot, Snap, OtherKnob, Nothing };

ImVec2 where(const PageFixture& page, Target target) {
  const ui::Rect display = page.layout.display;
  switch (target) {
    // The marker's x follows the edge settings, so it is worked out afresh from the plot rectangle
    // and the current edges, then taken 50 px below the plot's top.
    case Target::EdgeMarker: {
      const tessork::BandGeometry g(display, page.settings.edges());
      return {g.marker_x(0), display.min.y + 50};
    }
    case Target::Preset:
      return centre(page.layout.splits.presets[1]);
    case Target::Plot:
      return {display.min.x + 100, display.max.y - 100};
    case Target::Snap:
      return centre(*page.layout.splits.snap);
    case Target::OtherKnob:
      return knob_centre(page, Knob::Drive);
    case Target::Nothing:
      break;
  }
  return kEmptyPage;
}

// A hovered control explains itself over the knob that holds focus, whichever is drawn later; the
// focused knob's help shows when nothing else is hovered.
TEST(PageFocus, AHoveredControlsHintWinsOverAFocusedKnobs) {
  struct Row {
    const char* name;
    Target hovered;
    std::string hint;
  };
  const std::array kRows = {
      Row{"edge marker", Target::EdgeMarker, tessork::edge_hint(1, 55)},
      Row{"preset", Target::Preset,
          "Harmonics 1–2 together, so the octave stays locked to the sub."},
      Row{"display plot", Target::Plot, tessork::plot_hint()},
      Row{"SNAP TO SEMITONE", Target::Snap,
          "Round the detected pitch. Off keeps the level window on the real period, which is "
          "steadier on detuned patches."},
      Row{"another knob", Target::OtherKnob,
          "Pushes the band levels against the thresholds: more drive, more squash. It does not "
          "change the level by itself."},
      Row{"nothing", Target::Nothing, kDepthHelp},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    PageFixture page;
    // SNAP TO SEMITONE exists only in this view, and where() dereferences its rectangle.
    page.state.view = View::Advanced;
    page.frame();
    page.click(knob_centre(page, Knob::Depth));
    // Without focus on Depth, a hint from the hovered control would prove nothing about which of
    // the two wins.
    ASSERT_TRUE(page.layout.knob_focused);
    page.hover(where(page, row.hovered));
    EXPECT_TRUE(page.layout.knob_focused) << "hovering takes no focus";
    EXPECT_EQ(page.state.hint, row.hint);
  }
}

// The framework hands the keyboard to the page while a field is typed into, from the very frame
// the click turns the field into a text field, and back to the host in the frame the edit ends.
TEST(PageFocus, TypingLastsFromTheClickOnAValueFieldToEnterOrEscape) {
  for (const int end_key : {ImGuiKey_Enter, ImGuiKey_Escape}) {
    SCOPED_TRACE(end_key);
    PageFixture page;
    page.frame();
    EXPECT_FALSE(page.layout.typing);
    page.ui.frame.move(centre(page.layout.knobs[Knob::Depth]->field));
    page.ui.frame.press();
    page.frame();
    EXPECT_FALSE(page.layout.typing) << "pressed: it may still become a drag";
    page.ui.frame.release();
    page.frame();
    EXPECT_TRUE(page.layout.typing) << "released without a drag";
    for (const char c : {'2', '5'}) {
      page.ui.frame.io().AddInputCharacter(static_cast<unsigned>(c));
      page.frame();
      EXPECT_TRUE(page.layout.typing);
    }
    page.ui.frame.key_down(end_key);
    page.frame();
    EXPECT_FALSE(page.layout.typing) << "ended";
    page.ui.frame.key_up(end_key);
    // The key's release gets a frame of its own: it must neither reopen the field nor leave the
    // knob focused.
    page.frame();
    EXPECT_FALSE(page.layout.typing);
    EXPECT_FALSE(page.layout.knob_focused);
  }
}

// A focused knob takes the arrow keys; Enter, Escape or a click elsewhere gives them back.
TEST(PageFocus, AFocusedKnobLetsGoOfTheKeyboard) {
  enum class Act { Key, Click };
  struct Row {
    const char* name;
    Act act;
    int key;
    Target clicked;
    bool keeps_focus;
  };
  constexpr std::array kRows = {
      Row{"Enter", Act::Key, ImGuiKey_Enter, Target::Nothing, false},
      Row{"keypad Enter", Act::Key, ImGuiKey_KeyPadEnter, Target::Nothing, false},
      Row{"Escape", Act::Key, ImGuiKey_Escape, Target::Nothing, false},
      Row{"a click on a preset", Act::Click, 0, Target::Preset, false},
      Row{"a click on the display", Act::Click, 0, Target::Plot, false},
      Row{"a click on empty page", Act::Click, 0, Target::Nothing, false},
      Row{"an arrow key steps it and keeps it", Act::Key, ImGuiKey_DownArrow, Target::Nothing,
          true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    PageFixture page;
    page.frame();
    page.click(knob_centre(page, Knob::Depth));
    ASSERT_TRUE(page.layout.knob_focused);
    if (row.act == Act::Key) {
      // Both branches draw with the page's own callback, so the layout is already that of the act
      // when knob_focused is read below.
      page.ui.frame.tap(row.key, page.draw());
    } else {
      page.click(where(page, row.clicked));
    }
    EXPECT_EQ(page.layout.knob_focused, row.keeps_focus);
    // Read after the act, because the DownArrow row has already changed the value by now.
    const float depth = page.settings.depth;
    page.ui.frame.tap(ImGuiKey_UpArrow, page.draw());
    // Asks the knob itself and not just the flag: with focus the up arrow adds 1, without it the
    // value stays exactly as it was.
    EXPECT_EQ(page.settings.depth, row.keeps_focus ? depth + 1 : depth);
  }
}

}  // namespace
