// A card: a panel with a 14 px inner margin, a gradient behind its content, a 1 px outline and a
// faint highlight along its top edge. The gradient needs the card's size, known only after the
// content, yet must lie under it: the content goes to a second draw channel and the gradient to
// the first, merged at the end. Construct it where the card starts, lay the content out, then call
// end() once. [GUI thread]
#pragma once

#include <imgui.h>

#include "common/ui/rect.h"

namespace tessork {

class Card {
 public:
  // The content is at least `min_content` large, more if it needs.
  explicit Card(ImVec2 min_content);
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  // Draws the frame and submits the card as one item; returns its outer rectangle.
  ui::Rect end();

 private:
  ImDrawListSplitter splitter_;
  ImDrawList* list_;
  ImVec2 outer_min_;
  ImVec2 min_content_;
};

}  // namespace tessork
