// Keyboard focus of the last item. ImGui 1.86 moves the focus to a control that is clicked but
// keeps it when a click lands on no control at all, so a focus ring or a hint would stick to the
// last control used; here such a click takes the focus away. [GUI thread]
#pragma once

namespace ui {

// Whether the last item holds keyboard focus after this frame's clicks.
bool item_keeps_focus();

}  // namespace ui
