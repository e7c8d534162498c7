// Where Tessork's page puts its controls, for tests that point at them in a real window: the page's
// own layout, computed windowless with the editor's fonts. [the test's thread]
#pragma once

#include <imgui.h>

#include <utility>

#include "tessork/ui/page.h"

namespace tessork_test {

// The page's layout at a window size, with default settings and a fresh UiState.
tessork::PageLayout layout_at(ImVec2 size);

ImVec2 centre(const ui::Rect& r);
// A point inside a button's fill, clear of its border and its text.
std::pair<int, int> fill_point(const ui::Rect& r);

}  // namespace tessork_test
