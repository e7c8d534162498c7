#include "tessork/ui/card.h"

#include <algorithm>

#include "common/ui/gradient.h"
#include "common/ui/palette.h"
#include "tessork/ui/page_layout.h"

namespace tessork {

namespace {

constexpr int kGradientChannel = 0;
constexpr int kContentChannel = 1;

}  // namespace

Card::Card(ImVec2 min_content)
    : list_(ImGui::GetWindowDrawList()),
      outer_min_(ImGui::GetCursorScreenPos()),
      min_content_(min_content) {
  // The outer group starts a fresh line size, so the content group cannot inherit the height of
  // a row it sits in and push the cursor past the card.
  ImGui::BeginGroup();
  // A local splitter: the list's own one belongs to legacy columns.
  splitter_.Split(list_, 2);
  splitter_.SetCurrentChannel(list_, kContentChannel);
  ImGui::SetCursorScreenPos(ImVec2(outer_min_.x + kCardMargin, outer_min_.y + kCardMargin));
  ImGui::BeginGroup();
}

ui::Rect Card::end() {
  ImGui::EndGroup();
  const ImVec2 content = ImGui::GetItemRectSize();
  const ImVec2 outer_max(outer_min_.x + std::max(content.x, min_content_.x) + 2 * kCardMargin,
                         outer_min_.y + std::max(content.y, min_content_.y) + 2 * kCardMargin);

  splitter_.SetCurrentChannel(list_, kGradientChannel);
  ui::gradient_rect(*list_, outer_min_, outer_max, ui::palette::kCardTop, ui::palette::kCardBottom);
  splitter_.Merge(list_);

  list_->AddRect(outer_min_, outer_max, ui::palette::kOutlineGrey, 0, ImDrawFlags_None, 1);
  list_->AddLine(ImVec2(outer_min_.x + 1, outer_min_.y + 1),
                 ImVec2(outer_max.x - 1, outer_min_.y + 1), ui::palette::kCardHighlight, 1);

  ImGui::SetCursorScreenPos(outer_min_);
  ImGui::Dummy(ImVec2(outer_max.x - outer_min_.x, outer_max.y - outer_min_.y));
  ImGui::EndGroup();
  return {outer_min_, outer_max};
}

}  // namespace tessork
