/*
 * Drives the editor page one frame at a time through PageFixture and checks the pitch controls in
 * its header. A test picks settings or a width, draws a frame so that page.layout holds
 * rectangles, then clicks the centre of one and reads the result from the settings, the hint or a
 * later frame's layout. The order matters: a click target exists only once a frame has laid it
 * out, and the popup's entry is empty while the popup is closed.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/ui/tests/draw_list_probe.h"
#include "tessork/ui/tests/page_fixture.h"

namespace {

using tessork::Source;
using tessork::test::centre;
using tessork::test::PageFixture;

TEST(PitchHeader, ControlsEndTenPixelsLeftOfTheSeparator) {
  for (const Source source : {Source::Audio, Source::MIDI, Source::Note}) {
    for (const float width : {1040.0f, 960.0f}) {
      SCOPED_TRACE(width);
      PageFixture page({width, 650});
      page.settings.source = source;
      page.ui.frame.leave();
      page.frame();
      const tessork::HeaderLayout& h = page.layout.header;
      const ui::PitchSourceLayout& p = h.pitch_source;
      // MIDI has no chip, so there the third source button is the rightmost control and its right
      // edge is measured.
      const float last = p.chip ? p.chip->max.x : p.sources[2].max.x;
      EXPECT_EQ(p.chip.has_value(), source != Source::MIDI);
      EXPECT_EQ(last + 10, h.separator.min.x);
      EXPECT_GT(p.label.min.x, h.view_buttons[1].max.x + 10) << "clear of the view switch";
      EXPECT_EQ(p.sources[0].min.y, h.row.min.y);  // 25 px in the 26 px row
    }
  }
}

TEST(PitchHeader, SourceAndChipClicksReachTheSettingsAndLeaveTheHintAlone) {
  PageFixture page;
  page.frame();
  page.click(centre(page.layout.header.pitch_source.sources[2]));
  EXPECT_EQ(page.settings.source, Source::Note);
  page.frame();
  page.click(centre(*page.layout.header.pitch_source.chip));
  page.frame();  // an auto-sized window is hidden in its first frame, until its size is known
  page.frame();
  ASSERT_TRUE(page.layout.header.pitch_source.popup.has_value());
  const ui::PitchPopupLayout popup = *page.layout.header.pitch_source.popup;
  EXPECT_LE(popup.window.max.x, 1040) << "inside the window";
  page.click(centre(popup.picker->classes[0]));  // C from F1
  // F1 is note 29, five semitones above the C at 24; picking a pitch class keeps the octave, so C
  // gives 24.
  EXPECT_EQ(page.settings.pitch.note, 24);
  page.hover(centre(popup.picker->octave_up));
  EXPECT_EQ(page.state.hint, tessork::kDefaultHint);
}

TEST(PitchHeader, AClickOutsideClosesThePopupAndStillReachesTheControlUnderIt) {
  PageFixture page;
  page.frame();
  page.click(centre(*page.layout.header.pitch_source.chip));
  page.frame();
  ASSERT_TRUE(page.layout.header.pitch_source.popup.has_value());
  // One click has to do both jobs, close the popup and toggle bypass; the frame after it refreshes
  // the layout.
  page.click(centre(page.layout.header.bypass));
  page.frame();
  EXPECT_FALSE(page.layout.header.pitch_source.popup.has_value());
  EXPECT_TRUE(page.settings.bypass);
}

// The popup hangs from the chip's bottom and shifts left as far as it must to show whole, from
// the first frame it shows: ImGui hides a new window in the frame it opens.
TEST(PitchHeader, PopupStaysInsideTheWindowAtEveryWidth) {
  struct Row {
    const char* name;
    Source source;
    dsp::Scale scale;
  };
  constexpr std::array kRows = {
      Row{"AUDIO, key lock off", Source::Audio, dsp::Scale::Off},
      Row{"AUDIO, key lock on", Source::Audio, dsp::Scale::Minor},
      Row{"NOTE", Source::Note, dsp::Scale::Off},
  };
  for (const float width : {960.0f, 1040.0f, 1600.0f}) {
    for (const Row& row : kRows) {
      SCOPED_TRACE(testing::Message() << row.name << " at " << width);
      PageFixture page({width, 650});
      page.settings.source = row.source;
      page.settings.pitch.scale = row.scale;
      page.frame();
      const ui::Rect chip = *page.layout.header.pitch_source.chip;
      page.click(centre(chip));
      // The popup has to be present and inside the window in each of these frames, the first
      // included.
      for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        page.frame();
        ASSERT_TRUE(page.layout.header.pitch_source.popup.has_value());
        const ui::Rect window = page.layout.header.pitch_source.popup->window;
        // max.x is one past the last column: at width 960 a value of 960 puts the border in column
        // 959.
        EXPECT_LE(window.max.x, width) << "the right border is the window's last column at most";
        EXPECT_GE(window.min.x, 0);
        EXPECT_EQ(window.min.y, chip.max.y);
        EXPECT_LE(window.min.x, chip.min.x);
      }
    }
  }
}

}  // namespace
