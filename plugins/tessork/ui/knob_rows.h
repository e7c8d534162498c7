// The knob card's content: one knob column per continuous parameter in equal columns, six in MAIN
// and twelve in ADVANCED. The knobs of MAIN's hidden columns keep their values and keep acting on
// the sound. A hovered or focused knob puts its help text in the hint line. [GUI thread]
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "common/ui/fonts.h"
#include "common/ui/knob.h"
#include "tessork/core/settings.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

// In column order.
enum class Knob : std::size_t {
  Drive,
  Depth,
  Upward,
  Downward,
  Time,
  Band1,
  Band2,
  Band3,
  Band4,
  Smooth,
  Gate,
  Output,
};
inline constexpr std::size_t kKnobCount = 12;

struct KnobRowsLayout {
  std::array<std::optional<ui::KnobColumnResult>, kKnobCount> knobs{};  // empty when hidden

  const std::optional<ui::KnobColumnResult>& operator[](Knob k) const {
    return knobs[static_cast<std::size_t>(k)];
  }
};

// The height of the rows in `view`: their tallest knob column.
float knob_rows_height(const ui::Fonts& fonts, View view);

// At the cursor, across `width`.
KnobRowsLayout draw_knob_rows(const ui::Fonts& fonts, Settings& settings, UiState& state,
                              float width);

}  // namespace tessork
