#include "tessork/ui/strip_labels.h"

#include <algorithm>
#include <cstddef>

namespace tessork {

std::array<StripLabel, 4> strip_labels(const std::array<StripLabelSpace, 4>& strips, float left,
                                       float right) {
  std::array<StripLabel, 4> forms{};
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const float c = strips[i].centre;
    const float from = i == 0 ? left : (strips[i - 1].centre + c) / 2;
    const float to = i + 1 == strips.size() ? right : (c + strips[i + 1].centre) / 2;
    // A centred label of width w fits when half of it, plus half the gap, fits on either side.
    const float room = 2 * std::min(c - from, to - c) - kStripLabelGap;
    forms[i] = strips[i].full_width <= room    ? StripLabel::Full
               : strips[i].range_width <= room ? StripLabel::Range
                                               : StripLabel::Hidden;
  }
  return forms;
}

}  // namespace tessork
