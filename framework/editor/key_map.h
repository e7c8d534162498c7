// Where ImGui 1.86 finds each key: io.KeysDown has 512 slots, indexed here by X11 keysym, Latin-1
// keysyms as they are and the 0xFF00 function block (arrows, Enter, Escape...) from 256 on. The
// X11 platform and the headless test driver share the map, so tests press the keys a user does.
// [any]
#pragma once

#include <cstdint>
#include <optional>

#include "framework/editor/editor_delegate.h"

struct ImGuiIO;

namespace fw {

// The io.KeysDown slot of an X11 keysym; nothing for keysyms outside the two blocks.
std::optional<int> key_index(std::uint32_t keysym);

// Fills io.KeyMap for every ImGuiKey_ the pages use.
void install_key_map(ImGuiIO& io);
// Whether a control stepped by the arrow keys (KeyFocus::Arrows) takes the key in this slot: the
// arrows, Enter and Escape.
bool arrows_take_slot(int slot);
// Whether a page whose last frame took `focus` takes the key with this keysym: a text field every
// key, a stepped control what arrows_take_slot says, otherwise none.
bool page_takes_key(KeyFocus focus, std::uint32_t keysym);

}  // namespace fw
