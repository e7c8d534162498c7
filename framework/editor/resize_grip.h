// The grip in the window's lower-right corner that resizes the editor. The page fills the whole
// child window, so ImGui's own window grip cannot resize anything: this grip is a 16 px item in a
// window of its own, kept in front of the page, that turns a drag into a requested size, each
// side raised to its minimum and rounded to whole pixels. The window's top-left corner stays put,
// so pointer coordinates stay valid while the size changes. [gui, ImGui context current]
#pragma once

#include <optional>

#include "framework/editor/editor_delegate.h"

namespace fw {

class ResizeGrip {
 public:
  static constexpr float kSide = 16.0f;

  // Submits and draws the grip for a window of `current` size. While the grip is dragged,
  // returns the size the drag asks for; on release, the released size if it asks for more.
  std::optional<EditorSize> frame(EditorSize current, EditorSize minimum);

 private:
  EditorSize start_{};
  EditorSize asked_{};
};

}  // namespace fw
