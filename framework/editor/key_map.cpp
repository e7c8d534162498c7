/*
 * Numbers keys for io.KeysDown and decides which of them a page takes. The KeyMap table and the
 * focus check both go through key_index, so a key that ImGui looks up and a key the page claims
 * always share one numbering.
 */
#include "framework/editor/key_map.h"

#include <imgui.h>

#include <array>
#include <utility>

namespace fw {
namespace {

// X11 keysyms (X11/keysymdef.h), so this file needs no X header.
constexpr std::array<std::pair<ImGuiKey_, std::uint32_t>, 22> kKeys = {{
    {ImGuiKey_Tab, 0xFF09},
    {ImGuiKey_LeftArrow, 0xFF51},
    {ImGuiKey_RightArrow, 0xFF53},
    {ImGuiKey_UpArrow, 0xFF52},
    {ImGuiKey_DownArrow, 0xFF54},
    {ImGuiKey_PageUp, 0xFF55},
    {ImGuiKey_PageDown, 0xFF56},
    {ImGuiKey_Home, 0xFF50},
    {ImGuiKey_End, 0xFF57},
    {ImGuiKey_Insert, 0xFF63},
    {ImGuiKey_Delete, 0xFFFF},
    {ImGuiKey_Backspace, 0xFF08},
    {ImGuiKey_Space, 0x20},
    {ImGuiKey_Enter, 0xFF0D},
    {ImGuiKey_Escape, 0xFF1B},
    {ImGuiKey_KeyPadEnter, 0xFF8D},
    {ImGuiKey_A, 'a'},
    {ImGuiKey_C, 'c'},
    {ImGuiKey_V, 'v'},
    {ImGuiKey_X, 'x'},
    {ImGuiKey_Y, 'y'},
    {ImGuiKey_Z, 'z'},
}};

// What a knob with the focus takes: it steps with the arrows, and Enter or Escape end its focus.
constexpr std::array<std::uint32_t, 7> kArrowsKeysyms = {0xFF51, 0xFF53, 0xFF52, 0xFF54,
                                                         0xFF0D, 0xFF8D, 0xFF1B};

}  // namespace

std::optional<int> key_index(std::uint32_t keysym) {
  if (keysym >= 0x20 && keysym <= 0xFF) return static_cast<int>(keysym);
  // Left, 0xFF51, becomes 256 + 0x51 = 337, and the last keysym, 0xFFFF, becomes 511, the top slot
  // of the 512. Latin-1 ends at 255, so the blocks cannot collide.
  if (keysym >= 0xFF00 && keysym <= 0xFFFF) return static_cast<int>(256 + (keysym - 0xFF00));
  return std::nullopt;
}

void install_key_map(ImGuiIO& io) {
  // Each keysym in kKeys must lie in one of key_index's two blocks, as the optional is
  // dereferenced unchecked.
  for (const auto& [key, keysym] : kKeys) io.KeyMap[key] = *key_index(keysym);
}

bool arrows_take_slot(int slot) {
  for (const std::uint32_t keysym : kArrowsKeysyms) {
    if (slot >= 0 && key_index(keysym) == slot) return true;
  }
  return false;
}

bool page_takes_key(KeyFocus focus, std::uint32_t keysym) {
  switch (focus) {
    case KeyFocus::Text:
      return true;
    case KeyFocus::Arrows: {
      const std::optional<int> slot = key_index(keysym);
      // Shift, 0xFFE1, has slot 481 but is not listed, so it is refused like a keysym without a
      // slot.
      return slot && arrows_take_slot(*slot);
    }
    case KeyFocus::Host:
      return false;
  }
  return false;
}

}  // namespace fw
