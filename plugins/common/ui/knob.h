// The knob and its column. The knob is a square that senses clicks and drags: an upward drag of
// 180 px sweeps the whole range (1800 px with Shift), a double-click resets it, and while it holds
// keyboard focus the arrow keys step it by 1 (0.1 with Shift); Enter or Escape drops the focus. It
// keeps no state of its own; its focus is ImGui's. The column stacks the knob, its label and a
// value field that can be dragged or clicked to type a number. [GUI thread]
#pragma once

#include <imgui.h>

#include "common/ui/fonts.h"
#include "common/ui/rect.h"

namespace ui {

struct KnobSpec {
  const char* label;
  float min;
  float max;
  float reset;
  const char* unit;  // shown after the number, with its leading space: " dB"
  float size;        // side of the knob's square, px
  ImU32 accent;      // value arc and focus ring
};

struct KnobResult {
  bool hovered = false;
  bool focused = false;
  bool dragged = false;
  Rect square;
};

struct KnobColumnResult {
  KnobResult knob;
  Rect label;
  Rect field;
};

// The knob square at the cursor; `value` is edited in place and kept inside the range.
KnobResult knob(float& value, const KnobSpec& knob_spec);

// The height of the stack for a knob of `size`: knob, label and value field, an item spacing apart.
float knob_column_height(const Fonts& fonts, float size);

// The stack, centred in a column `width` wide that starts at the cursor; the cursor ends on the
// line below the stack.
KnobColumnResult knob_column(const Fonts& fonts, float& value, const KnobSpec& knob_spec,
                             float width);

// The knob's angles in degrees, clockwise on screen from the positive x axis: the track starts
// here and sweeps this far.
inline constexpr float kKnobStartDegrees = 135.0f;
inline constexpr float kKnobSweepDegrees = 270.0f;
inline constexpr int kKnobArcPoints = 65;

}  // namespace ui
