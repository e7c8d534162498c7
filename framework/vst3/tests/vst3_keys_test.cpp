/*
 * Feeds offered_key a table of host key events, each as a character, a key code and modifiers, and
 * checks the keysym, the typed character and the modifier bits it returns. Every row runs as a
 * press and then as a release, which must agree on the keysym.
 */
#include "framework/vst3/vst3_keys.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/editor/input_queue.h"

namespace fw::vst3_front {
namespace {

namespace keys = vst3::VirtualKeyCodes;
namespace mods = vst3::KeyModifiers;

TEST(Vst3Keys, HostKeysBecomeTheKeysymsAndTextTheWindowWouldHaveGiven) {
  struct Row {
    const char* name;
    char16_t key;
    vst3::int16 code;
    vst3::int16 modifiers;
    std::uint32_t keysym;
    char32_t typed;
    std::uint8_t modifier_bits;
  };
  // Codes for digits and letters count on from kFirstAsciiKey as ASCII does from '0': +5 is '5',
  // and 'A' - '0' = 17 is the letter A. kCommandKey comes out as kModCtrl and kControlKey as
  // kModSuper.
  constexpr std::array<Row, 12> rows = {{
      {"a digit as its character", u'2', 0, 0, '2', U'2', 0},
      {"a digit as an ASCII code", 0, keys::kFirstAsciiKey + 5, 0, '5', 0, 0},
      {"a letter's code names the unshifted key", 0, keys::kFirstAsciiKey + ('A' - '0'), 0, 'a', 0,
       0},
      {"a shifted letter types the capital", u'A', 0, mods::kShiftKey, 'a', U'A', kModShift},
      {"Return", 0, keys::kKeyReturn, 0, 0xFF0D, 0, 0},
      {"the keypad's Enter", 0, keys::kKeyEnter, 0, 0xFF8D, 0, 0},
      {"Escape", 0, keys::kKeyEscape, 0, 0xFF1B, 0, 0},
      {"cursor down as Live sends it", 0, keys::kKeyDown, 0, 0xFF54, 0, 0},
      {"Backspace", 0, keys::kKeyBack, 0, 0xFF08, 0, 0},
      {"F12", 0, keys::kKeyF1 + 11, 0, 0xFFC9, 0, 0},
      {"Ctrl+S types nothing", u's', 0, mods::kCommandKey, 's', 0, kModCtrl},
      {"an unknown code and no character", 0, 99, mods::kControlKey, 0, 0, kModSuper},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const OfferedKey down = offered_key(row.key, row.code, row.modifiers, true);
    EXPECT_EQ(down.keysym, row.keysym);
    EXPECT_EQ(down.typed, row.typed);
    EXPECT_EQ(down.modifiers, row.modifier_bits);
    EXPECT_TRUE(down.down);
    const OfferedKey up = offered_key(row.key, row.code, row.modifiers, false);
    // The same keysym lets a release be matched to its press.
    EXPECT_EQ(up.keysym, row.keysym);
    EXPECT_EQ(up.typed, 0u) << "a release types nothing";
  }
}

}  // namespace
}  // namespace fw::vst3_front
