// Editor sizes in two units: the page's own, in which the page is laid out and its size and
// minimum are kept, and the window's physical pixels, `scale` of them per page unit. X11 windows
// and the sizes hosts see are physical. Both directions round to the nearest whole unit; for any
// scale of 1 or more a page size survives the trip out and back, since round(p·s) lies within
// 0.5 of p·s and dividing by s ≥ 1 lands within 0.5 of p. So a host can hand any size it was
// given back to set_size, also at 1.5. [any]
#pragma once

#include "framework/editor/editor_delegate.h"

namespace fw {

inline constexpr double kMinEditorScale = 1;
inline constexpr double kMaxEditorScale = 4;

// A scale the editor draws at: finite, within 1..4.
bool is_editor_scale(double scale);

EditorSize to_physical(EditorSize page, double scale);
EditorSize to_page(EditorSize physical, double scale);

// Each page side raised to `minimum` and lowered to the largest side whose physical size stays
// within kMaxEditorSide (the minimum wins).
EditorSize clamp_page(EditorSize page, EditorSize minimum, double scale);

}  // namespace fw
