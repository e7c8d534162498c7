// Windows virtual-key codes as the X11 keysyms of key_map.h, so both window systems' keys land in
// the same io.KeysDown slots and the pages see one keyboard. Letters are their lower-case keysym,
// the keypad's digits and operators the keypad's own, the extended Enter the keypad Enter; keys
// the editor has no use for map to nothing (they may still go to the host). [any]
#pragma once

#include <cstdint>
#include <optional>

namespace fw {

// `extended`: bit 24 of the key message's lParam.
std::optional<std::uint32_t> keysym_of_virtual_key(unsigned virtual_key, bool extended);

}  // namespace fw
