// The editor's button: ImGui's stock Button has one border colour and never grows, so this one
// senses with an InvisibleButton and draws its own frame. Idle, hovered and pressed each have a
// fill and a 1 px border (palette.h); hovered and pressed grow by 1 px on every side without
// moving the layout; a selected button (a toggle that is on, the current choice) keeps the grow
// but shows the selection fill and a pink border. A "##id" suffix is hidden. [GUI thread]
#pragma once

#include <imgui.h>

#include <optional>

namespace ui {

// The size a button with `label` in `font` takes when it has no fixed size.
ImVec2 button_size(const char* label, const ImFont& font);

// Returns whether the button was clicked this frame, or activated by Space or Enter while it held
// keyboard focus. Without `text_colour` the label takes the
// style's text colour; without `size` the button is button_size().
bool button(const char* label, ImFont& font, bool selected = false,
            std::optional<ImU32> text_colour = std::nullopt,
            std::optional<ImVec2> size = std::nullopt);

}  // namespace ui
