// The editor's colours, sRGB with straight alpha as ImGui blends them. Shared by every page so
// sibling plug-ins look alike. [any]
#pragma once

#include <imgui.h>

namespace ui::palette {

inline constexpr ImU32 kTextBright = IM_COL32(0xE8, 0xE9, 0xEC, 0xFF);
inline constexpr ImU32 kTextGrey = IM_COL32(0x8C, 0x92, 0x9C, 0xFF);
inline constexpr ImU32 kTextDim = IM_COL32(0x46, 0x4A, 0x52, 0xFF);
inline constexpr ImU32 kOutlineGrey = IM_COL32(0x2C, 0x2F, 0x35, 0xFF);
inline constexpr ImU32 kAccentPink = IM_COL32(0xFF, 0x01, 0x60, 0xFF);
inline constexpr ImU32 kOrange = IM_COL32(0xE2, 0x78, 0x40, 0xFF);
inline constexpr ImU32 kBlue = IM_COL32(0x7E, 0xA7, 0xD8, 0xFF);
inline constexpr ImU32 kSteel = IM_COL32(0xB8, 0xC0, 0xCC, 0xFF);

inline constexpr ImU32 kPageTop = IM_COL32(0x14, 0x15, 0x18, 0xFF);
inline constexpr ImU32 kPageBottom = IM_COL32(0x0E, 0x0F, 0x11, 0xFF);
inline constexpr ImU32 kCardTop = IM_COL32(0x22, 0x24, 0x29, 0xFF);
inline constexpr ImU32 kCardBottom = IM_COL32(0x19, 0x1B, 0x1F, 0xFF);
inline constexpr ImU32 kCardHighlight = IM_COL32(0xFF, 0xFF, 0xFF, 16);

inline constexpr ImU32 kWindowFill = IM_COL32(0x19, 0x1B, 0x1F, 0xFF);   // popups and tooltips
inline constexpr ImU32 kExtremeFill = IM_COL32(0x09, 0x0A, 0x0B, 0xFF);  // text fields, plots
inline constexpr ImU32 kSelectionFill = IM_COL32(0x6E, 0x06, 0x2E, 0xFF);

// Interactive widgets, one fill and one 1 px border per state; hovered and pressed widgets also
// grow by 1 px on every side.
inline constexpr ImU32 kIdleFill = IM_COL32(0x23, 0x26, 0x2B, 0xFF);
inline constexpr ImU32 kIdleBorder = kOutlineGrey;
inline constexpr ImU32 kHoveredFill = IM_COL32(0x2D, 0x30, 0x36, 0xFF);
inline constexpr ImU32 kHoveredBorder = IM_COL32(0x4E, 0x52, 0x5A, 0xFF);
inline constexpr ImU32 kPressedFill = IM_COL32(0x3A, 0x12, 0x22, 0xFF);
inline constexpr ImU32 kPressedBorder = kAccentPink;
inline constexpr ImU32 kSelectedBorder = kAccentPink;

}  // namespace ui::palette
