// Windows keys land in the slots the pages know from X11, so a page's key handling is one.
#include "framework/editor/win32_key_map.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <windows.h>

#include <array>

#include "framework/editor/key_map.h"

namespace fw {
namespace {

struct Row {
  const char* name;
  unsigned virtual_key;
  // Both Enter keys arrive as VK_RETURN, and only this flag tells the keypad's from the main one.
  bool extended;
  ImGuiKey_ key;  // the ImGui key whose KeyMap slot the key must reach
};

constexpr std::array<Row, 14> kRows = {{
    {"Tab", VK_TAB, false, ImGuiKey_Tab},
    {"Left", VK_LEFT, true, ImGuiKey_LeftArrow},
    {"Right", VK_RIGHT, true, ImGuiKey_RightArrow},
    {"Up", VK_UP, true, ImGuiKey_UpArrow},
    {"Down", VK_DOWN, true, ImGuiKey_DownArrow},
    {"Home", VK_HOME, true, ImGuiKey_Home},
    {"End", VK_END, true, ImGuiKey_End},
    {"Delete", VK_DELETE, true, ImGuiKey_Delete},
    {"Backspace", VK_BACK, false, ImGuiKey_Backspace},
    {"Enter", VK_RETURN, false, ImGuiKey_Enter},
    {"keypad Enter", VK_RETURN, true, ImGuiKey_KeyPadEnter},
    {"Escape", VK_ESCAPE, false, ImGuiKey_Escape},
    {"A, for select all", 'A', false, ImGuiKey_A},
    {"Z, for undo", 'Z', false, ImGuiKey_Z},
}};

// Compares two routes to a slot: the virtual key through its keysym and key_index, and the one
// install_key_map stored. Keypad Enter should give 0xFF8D and so slot 256 + 141 = 397 on both.
TEST(Win32KeyMap, KeysReachTheSlotsThePagesUse) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  install_key_map(io);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto keysym = keysym_of_virtual_key(row.virtual_key, row.extended);
    // Fatal, because the next line dereferences the keysym.
    ASSERT_TRUE(keysym.has_value());
    EXPECT_EQ(key_index(*keysym), io.KeyMap[row.key]);
  }
  ImGui::DestroyContext(context);
}

// The two 7 keys must stay apart: 0x37 leads to slot 55 and 0xFFB7 to slot 439.
TEST(Win32KeyMap, DigitsAndTheKeypadKeepTheirOwnKeys) {
  EXPECT_EQ(keysym_of_virtual_key('7', false), 0x37u);
  EXPECT_EQ(keysym_of_virtual_key(VK_NUMPAD7, false), 0xFFB7u);  // KP_7
  EXPECT_EQ(keysym_of_virtual_key(VK_SUBTRACT, false), 0xFFADu);
  EXPECT_EQ(keysym_of_virtual_key(VK_F1, false), 0xFFBEu);
  EXPECT_EQ(keysym_of_virtual_key(VK_OEM_MINUS, false), static_cast<std::uint32_t>('-'));
}

// EXPECT_FALSE asks here whether the optional is empty, so a keysym of 0 would not pass for
// nothing.
TEST(Win32KeyMap, KeysWithoutAKeysymMapToNothing) {
  EXPECT_FALSE(keysym_of_virtual_key(VK_LBUTTON, false));
  EXPECT_FALSE(keysym_of_virtual_key(VK_VOLUME_UP, false));
  EXPECT_FALSE(keysym_of_virtual_key(0xFF, false));
}

}  // namespace
}  // namespace fw
