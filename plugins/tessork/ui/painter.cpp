/*
 * Places text by measuring it and moving the anchor back by all or half of its size, and draws
 * lines as filled rectangles one pixel thick. Everything goes into the draw list passed in, so no
 * ImGui item is made and the layout cursor stays where it was.
 */
#include "tessork/ui/painter.h"

#include <cfloat>
#include <cmath>

namespace tessork {

namespace {

// For a 40 by 12 text anchored at (100, 50), BottomCentre gives (80, 38) and RightMiddle gives
// (60, 44).
ImVec2 top_left_of(ImVec2 anchor, Anchor where, ImVec2 size) {
  switch (where) {
    case Anchor::TopLeft:
      return anchor;
    case Anchor::TopRight:
      return {anchor.x - size.x, anchor.y};
    case Anchor::TopCentre:
      return {anchor.x - size.x / 2, anchor.y};
    case Anchor::BottomCentre:
      return {anchor.x - size.x / 2, anchor.y - size.y};
    case Anchor::LeftMiddle:
      return {anchor.x, anchor.y - size.y / 2};
    case Anchor::RightMiddle:
      return {anchor.x - size.x, anchor.y - size.y / 2};
  }
  return anchor;
}

}  // namespace

ImVec2 text_size(const ImFont& font, std::string_view text) {
  // Unrounded: ImGui::CalcTextSize rounds the width up, which would shift centred text.
  return font.CalcTextSizeA(font.FontSize, FLT_MAX, 0, text.data(), text.data() + text.size());
}

void text_at(ImDrawList& list, const ImFont& font, ImVec2 anchor, Anchor where, ImU32 colour,
             std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Drawn at the size it was measured at, or the text would miss its anchor.
  list.AddText(&font, font.FontSize, top_left_of(anchor, where, text_size(font, text)), colour,
               begin, end);
}

void row_line(ImDrawList& list, float x_from, float x_to, float y, ImU32 colour) {
  // A y of 10.7 fills the row from 10 to 11. The x ends are not rounded.
  const float row = std::floor(y);
  list.AddRectFilled(ImVec2(x_from, row), ImVec2(x_to, row + 1), colour);
}

void column_line(ImDrawList& list, float x, float y_from, float y_to, ImU32 colour) {
  const float column = std::floor(x);
  list.AddRectFilled(ImVec2(column, y_from), ImVec2(column + 1, y_to), colour);
}

}  // namespace tessork
