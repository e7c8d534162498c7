// The editor's fonts, one ImFont per face and size that the pages draw with: Roboto Condensed
// Regular and Medium, Hack Regular as the monospace face. The TrueType files are embedded in the
// binary; the atlas reads them in place. Build the atlas once per editor opening (and again when
// the window's scale changes), never per frame.
// On a dense screen the glyphs are rasterised at `density` pixels per page unit, while every
// size and metric stays in page units: a font's FontSize is the size in its name at any
// density, and text is sharp once the renderer maps page units to density pixels.
// [GUI thread, with the atlas's context current]
#pragma once

#include <imgui.h>

#include <optional>

namespace ui {

struct Fonts {
  ImFont* regular16;  // body text, buttons, tooltips: the atlas's first font and the default
  ImFont* regular13;
  ImFont* regular12;
  ImFont* regular11;
  ImFont* regular10;
  ImFont* medium26;
  ImFont* medium54;
  ImFont* mono14;
  ImFont* mono12;
};

// Adds every font to `atlas` and builds it; nothing when the atlas cannot be built. `density`
// is 1 or more.
std::optional<Fonts> add_fonts(ImFontAtlas& atlas, float density = 1);

// add_fonts on io.Fonts, then makes Regular 16 the default font.
std::optional<Fonts> install_fonts(ImGuiIO& io, float density = 1);

}  // namespace ui
