// The keys a host passes to IPlugView::onKeyDown/onKeyUp: a UTF-16 character (0 for keys that
// type none), a system-independent virtual key code, and modifier bits. Codes run on without
// gaps from kKeyBack; the editing and navigation keys an editor needs are named here. Digits and
// letters come as codes from kFirstAsciiKey: code = kFirstAsciiKey + (c - '0') for '0'..'9' and
// 'A'..'Z' (so 'A' is 145), which is how the published conversion helpers count. [UI thread]
#pragma once

#include "framework/vst3/interfaces/base.h"

namespace vst3 {

namespace VirtualKeyCodes {
inline constexpr int16 kKeyBack = 1;
inline constexpr int16 kKeyTab = 2;
inline constexpr int16 kKeyClear = 3;
inline constexpr int16 kKeyReturn = 4;
inline constexpr int16 kKeyPause = 5;
inline constexpr int16 kKeyEscape = 6;
inline constexpr int16 kKeySpace = 7;
inline constexpr int16 kKeyNext = 8;
inline constexpr int16 kKeyEnd = 9;
inline constexpr int16 kKeyHome = 10;
inline constexpr int16 kKeyLeft = 11;
inline constexpr int16 kKeyUp = 12;
inline constexpr int16 kKeyRight = 13;
inline constexpr int16 kKeyDown = 14;
inline constexpr int16 kKeyPageUp = 15;
inline constexpr int16 kKeyPageDown = 16;
inline constexpr int16 kKeyEnter = 19;  // the keypad's
inline constexpr int16 kKeyInsert = 21;
inline constexpr int16 kKeyDelete = 22;
inline constexpr int16 kKeyNumpad0 = 24;  // ... kKeyNumpad0 + 9
inline constexpr int16 kKeyMultiply = 34;
inline constexpr int16 kKeyAdd = 35;
inline constexpr int16 kKeySubtract = 37;
inline constexpr int16 kKeyDecimal = 38;
inline constexpr int16 kKeyDivide = 39;
inline constexpr int16 kKeyF1 = 40;  // ... kKeyF1 + 11 for F12
inline constexpr int16 kKeyShift = 54;
inline constexpr int16 kKeyControl = 55;
inline constexpr int16 kKeyAlt = 56;
inline constexpr int16 kFirstAsciiKey = 128;
}  // namespace VirtualKeyCodes

namespace KeyModifiers {
inline constexpr int16 kShiftKey = 1 << 0;
inline constexpr int16 kAlternateKey = 1 << 1;
inline constexpr int16 kCommandKey = 1 << 2;  // Ctrl (Cmd on macOS)
inline constexpr int16 kControlKey = 1 << 3;  // the Windows key (Ctrl on macOS)
}  // namespace KeyModifiers

}  // namespace vst3
