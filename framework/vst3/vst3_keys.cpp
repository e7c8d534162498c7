/*
 * Translates one host key event into the keysym, modifier bits and typed character the editor
 * takes. The keysym comes from the virtual code first, and from the character only when no code
 * matches; typed text is decided separately, so an event can have a keysym yet type nothing.
 */
#include "framework/vst3/vst3_keys.h"

#include <array>
#include <utility>

#include "framework/editor/input_queue.h"

namespace fw::vst3_front {
namespace {

namespace keys = vst3::VirtualKeyCodes;

// Virtual key codes and the X11 keysyms of the same keys (X11/keysymdef.h).
constexpr std::array<std::pair<vst3::int16, std::uint32_t>, 20> kKeysyms = {{
    {keys::kKeyBack, 0xFF08},     {keys::kKeyTab, 0xFF09},      {keys::kKeyReturn, 0xFF0D},
    {keys::kKeyEscape, 0xFF1B},   {keys::kKeySpace, 0x20},      {keys::kKeyEnd, 0xFF57},
    {keys::kKeyHome, 0xFF50},     {keys::kKeyLeft, 0xFF51},     {keys::kKeyUp, 0xFF52},
    {keys::kKeyRight, 0xFF53},    {keys::kKeyDown, 0xFF54},     {keys::kKeyPageUp, 0xFF55},
    {keys::kKeyPageDown, 0xFF56}, {keys::kKeyEnter, 0xFF8D},    {keys::kKeyInsert, 0xFF63},
    {keys::kKeyDelete, 0xFFFF},   {keys::kKeyMultiply, 0xFFAA}, {keys::kKeyAdd, 0xFFAB},
    {keys::kKeySubtract, 0xFFAD}, {keys::kKeyDivide, 0xFFAF},
}};

// Letters name their key by the unshifted keysym, as the window's own key events do.
std::uint32_t keysym_of_character(char32_t c) {
  // 'Q' (0x51) gives 0x71, the same as 'q'; anything outside printable ASCII gives 0.
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  return c >= 0x20 && c <= 0x7E ? static_cast<std::uint32_t>(c) : 0;
}

std::uint32_t keysym_of(vst3::char16 key, vst3::int16 code) {
  for (const auto& [vst, keysym] : kKeysyms) {
    if (vst == code) return keysym;
  }
  if (code >= keys::kKeyNumpad0 && code <= keys::kKeyNumpad0 + 9) {
    return 0xFFB0 + static_cast<std::uint32_t>(code - keys::kKeyNumpad0);
  }
  if (code == keys::kKeyDecimal) return 0xFFAE;
  // Twelve consecutive codes map to consecutive keysyms: kKeyF1 + 11 gives 0xFFC9.
  if (code >= keys::kKeyF1 && code < keys::kKeyF1 + 12) {
    return 0xFFBE + static_cast<std::uint32_t>(code - keys::kKeyF1);
  }
  // Codes from here up count on from '0': kFirstAsciiKey + 17 is 'A', so keysym 0x61. A result of
  // 0 is returned too, without trying key.
  if (code >= keys::kFirstAsciiKey) {
    return keysym_of_character(static_cast<char32_t>(code - keys::kFirstAsciiKey + '0'));
  }
  return keysym_of_character(key);
}

}  // namespace

OfferedKey offered_key(vst3::char16 key, vst3::int16 code, vst3::int16 modifiers, bool down) {
  namespace mods = vst3::KeyModifiers;
  OfferedKey offered;
  offered.keysym = keysym_of(key, code);
  offered.down = down;
  if ((modifiers & mods::kShiftKey) != 0) offered.modifiers |= kModShift;
  if ((modifiers & mods::kAlternateKey) != 0) offered.modifiers |= kModAlt;
  // VST3's command bit is Ctrl on Windows and its control bit the Windows key, so the names cross
  // here.
  if ((modifiers & mods::kCommandKey) != 0) offered.modifiers |= kModCtrl;
  if ((modifiers & mods::kControlKey) != 0) offered.modifiers |= kModSuper;
  // Ctrl and Alt chords type nothing; a lone surrogate is no character.
  const bool chord = (offered.modifiers & (kModCtrl | kModAlt)) != 0;
  // The lower bound keeps control characters such as Tab (0x09) out of the text.
  if (down && !chord && key >= 0x20 && key != 0x7F && (key < 0xD800 || key > 0xDFFF)) {
    offered.typed = key;
  }
  return offered;
}

}  // namespace fw::vst3_front
