// Keyboard focus and who takes the keys. ImGui 1.86 moves the focus to a control that is clicked
// but keeps it when a click lands on no control at all, so a focus ring or a hint would stick to
// the last control used; here such a click takes the focus away. [GUI thread]
#pragma once

namespace ui {

// Whether the last item holds keyboard focus after this frame's clicks.
bool item_keeps_focus();

// Takes the keyboard focus from whichever control holds it.
void drop_focus();

// Whether a field is being typed into after this frame: from the frame in which a click turns a
// value field into a text field until Enter or Escape ends the edit. io.WantTextInput says so only
// a frame later.
bool typing_in_field();

}  // namespace ui
