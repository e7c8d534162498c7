// A horizontal row of items centred vertically, which ImGui 1.86 cannot lay out by itself: each
// item is placed by hand at the row's next x, then the whole row is submitted as one item so the
// line below starts under it. [GUI thread]
#pragma once

#include <imgui.h>

#include "common/ui/rect.h"

namespace ui {

class Row {
 public:
  Row(ImVec2 origin, float height);

  // Before each item: the cursor goes to the next x, `item_height` centred on whole pixels.
  void place(float item_height);
  // After each item: its rectangle; the next item starts one item spacing to its right.
  Rect next();
  // Extra space before the next item, on top of the spacing.
  void skip(float px) { x_ += px; }
  // Submits the row; returns its rectangle.
  Rect end();

 private:
  ImVec2 origin_;
  float x_;
  float height_;
  bool empty_ = true;
};

}  // namespace ui
