/*
 * Finds each item's x from the rectangle of the item drawn before it, so every item must be
 * submitted between place() and next().
 */
#include "common/ui/row.h"

#include <algorithm>
#include <cmath>

namespace ui {

Row::Row(ImVec2 origin, float height) : origin_(origin), x_(origin.x), height_(height) {}

void Row::place(float item_height) {
  ImGui::SetCursorScreenPos(ImVec2(x_, origin_.y + std::floor((height_ - item_height) / 2)));
}

Rect Row::next() {
  const Rect r = last_item_rect();
  x_ = r.max.x + ImGui::GetStyle().ItemSpacing.x;
  empty_ = false;
  return r;
}

Rect Row::end() {
  // Takes back the spacing that next() added after the last item.
  const float right = empty_ ? origin_.x : x_ - ImGui::GetStyle().ItemSpacing.x;
  ImGui::SetCursorScreenPos(origin_);
  ImGui::Dummy(ImVec2(std::max(right - origin_.x, 1.0f), height_));
  return last_item_rect();
}

}  // namespace ui
