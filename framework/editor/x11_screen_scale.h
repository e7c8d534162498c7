// The scale the desktop draws at on the X server (screen_scale.h): its Xft.dpi resource,
// which xrdb and the desktops' settings daemons write into the root window's RESOURCE_MANAGER
// property (Xft.dpi: 192). 96 dpi is scale 1; the result is kept within the editor's 1..4, and a
// missing or unreadable value means 1. [any]
#pragma once

#include <string_view>

#include "framework/editor/screen_scale.h"

namespace fw {

// Reads the resource text as Xlib's resource manager would for Xft.dpi: one "name: value" per
// line, "!" comments, and of several matching names the most specific (Xft.dpi before Xft*dpi
// before *dpi), the last of equals.
double scale_from_resources(std::string_view resources);

// screen_scale() asks $DISPLAY's server, over a short-lived connection of its own.

}  // namespace fw
