// A point or size that can sit in constexpr case tables: ImVec2 in 1.86 has no constexpr
// constructor. [any]
#pragma once

#include <imgui.h>

namespace ui::test {

struct Xy {
  float x;
  float y;

  operator ImVec2() const { return {x, y}; }
};

}  // namespace ui::test
