/*
 * Converts sizes between page units and physical pixels and limits page sizes, dividing by a scale
 * expected to have passed is_editor_scale.
 */
#include "framework/editor/editor_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fw {
namespace {

std::uint32_t rounded(double side) {
  // The cap comes before the cast, because converting a double beyond the 32-bit range is
  // undefined.
  return static_cast<std::uint32_t>(std::min(std::round(side), 4294967295.0));
}

}  // namespace

bool is_editor_scale(double scale) {
  return scale >= kMinEditorScale && scale <= kMaxEditorScale;  // false for NaN
}

EditorSize to_physical(EditorSize page, double scale) {
  return {rounded(page.width * scale), rounded(page.height * scale)};
}

EditorSize to_page(EditorSize physical, double scale) {
  return {rounded(physical.width / scale), rounded(physical.height / scale)};
}

EditorSize clamp_page(EditorSize page, EditorSize minimum, double scale) {
  // Rounds down: at 1.5 the limit is 10922, or 16383 pixels, while 10923 would exceed 16384.
  const auto largest = static_cast<std::uint32_t>(std::floor(kMaxEditorSide / scale));
  const auto side = [largest](std::uint32_t value, std::uint32_t least) {
    return std::max(std::min(value, largest), least);
  };
  return {side(page.width, minimum.width), side(page.height, minimum.height)};
}

}  // namespace fw
