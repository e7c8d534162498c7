#include "tessork/ui/separator.h"

#include <imgui.h>

#include <cmath>

#include "common/ui/palette.h"
#include "tessork/ui/page_layout.h"

namespace tessork {

namespace {

// The middle pixel of the item, rounded towards its start, so the line covers one whole pixel.
float middle(float start) {
  return std::floor(start + (kSeparatorThickness - 1) / 2);
}

}  // namespace

ui::Rect vertical_separator(float height) {
  ImGui::Dummy(ImVec2(kSeparatorThickness, height));
  const ui::Rect r = ui::last_item_rect();
  const float x = middle(r.min.x);
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(x, r.min.y), ImVec2(x + 1, r.max.y),
                                            ui::palette::kOutlineGrey);
  return r;
}

ui::Rect horizontal_separator() {
  ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, kSeparatorThickness));
  const ui::Rect r = ui::last_item_rect();
  const float y = middle(r.min.y);
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(r.min.x, y), ImVec2(r.max.x, y + 1),
                                            ui::palette::kOutlineGrey);
  return r;
}

}  // namespace tessork
