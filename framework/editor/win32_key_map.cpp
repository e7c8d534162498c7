/*
 * Translates Win32 virtual-key codes to X11 keysyms. Letters, digits, keypad digits and function
 * keys are contiguous in both sets and go by offset; the remaining keys are looked up in a
 * constant table, and a code found nowhere gives nullopt.
 */
#include "framework/editor/win32_key_map.h"

#include <windows.h>

#include <array>
#include <utility>

namespace fw {
namespace {

// X11 keysyms from keysymdef.h.
constexpr std::array<std::pair<unsigned, std::uint32_t>, 45> kKeys = {{
    {VK_BACK, 0xFF08},      {VK_TAB, 0xFF09},      {VK_RETURN, 0xFF0D},  {VK_ESCAPE, 0xFF1B},
    {VK_SPACE, 0x20},       {VK_PRIOR, 0xFF55},    {VK_NEXT, 0xFF56},    {VK_END, 0xFF57},
    {VK_HOME, 0xFF50},      {VK_LEFT, 0xFF51},     {VK_UP, 0xFF52},      {VK_RIGHT, 0xFF53},
    {VK_DOWN, 0xFF54},      {VK_INSERT, 0xFF63},   {VK_DELETE, 0xFFFF},  {VK_MULTIPLY, 0xFFAA},
    {VK_ADD, 0xFFAB},       {VK_SUBTRACT, 0xFFAD}, {VK_DECIMAL, 0xFFAE}, {VK_DIVIDE, 0xFFAF},
    {VK_SHIFT, 0xFFE1},     {VK_LSHIFT, 0xFFE1},   {VK_RSHIFT, 0xFFE2},  {VK_CONTROL, 0xFFE3},
    {VK_LCONTROL, 0xFFE3},  {VK_RCONTROL, 0xFFE4}, {VK_MENU, 0xFFE9},    {VK_LMENU, 0xFFE9},
    {VK_RMENU, 0xFFEA},     {VK_LWIN, 0xFFEB},     {VK_RWIN, 0xFFEC},    {VK_CAPITAL, 0xFFE5},
    {VK_NUMLOCK, 0xFF7F},   {VK_OEM_1, ';'},       {VK_OEM_PLUS, '='},   {VK_OEM_COMMA, ','},
    {VK_OEM_MINUS, '-'},    {VK_OEM_PERIOD, '.'},  {VK_OEM_2, '/'},      {VK_OEM_3, '`'},
    {VK_OEM_4, '['},        {VK_OEM_5, '\\'},      {VK_OEM_6, ']'},      {VK_OEM_7, '\''},
    {VK_SEPARATOR, 0xFFAC},
}};

}  // namespace

std::optional<std::uint32_t> keysym_of_virtual_key(unsigned virtual_key, bool extended) {
  // The code of a letter key is its capital: 'A' (0x41) becomes 'a' (0x61), whatever Shift does.
  if (virtual_key >= 'A' && virtual_key <= 'Z') return virtual_key - 'A' + 'a';
  if (virtual_key >= '0' && virtual_key <= '9') return virtual_key;
  if (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) {
    return 0xFFB0 + (virtual_key - VK_NUMPAD0);  // KP_0..KP_9
  }
  // VK_F5 is four past VK_F1, so it gives 0xFFC2.
  if (virtual_key >= VK_F1 && virtual_key <= VK_F24) return 0xFFBE + (virtual_key - VK_F1);
  // Must come before the table, whose VK_RETURN entry would give the main Enter for both keys.
  if (virtual_key == VK_RETURN && extended) return 0xFF8D;  // KP_Enter
  // The punctuation entries are fixed characters, so they do not follow the user's keyboard
  // layout.
  for (const auto& [key, keysym] : kKeys) {
    if (key == virtual_key) return keysym;
  }
  return std::nullopt;
}

}  // namespace fw
