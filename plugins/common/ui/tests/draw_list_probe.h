// Reads back what a headless frame drew: which draw list a window left, where vertices of one
// colour lie, and which glyphs a list shows. Lets page tests check geometry and texts without
// rendering pixels. [test thread]
#pragma once

#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/ui/rect.h"

namespace ui::test {

// The list of the first window whose name starts with `prefix` ("##Tooltip" for the tooltip).
const ImDrawList* find_list(const ImDrawData& data, std::string_view prefix);

// The bounding box of the vertices from `first_vertex` on that have exactly `colour`.
std::optional<Rect> bounds_of_colour(const ImDrawList& list, ImU32 colour,
                                     unsigned first_vertex = 0);

// Where the first triangle that uses a vertex of `colour` comes in drawing order (an index into
// IdxBuffer), or -1. Vertices are stored in submission order; channels reorder only the indices.
int first_drawn_index(const ImDrawList& list, ImU32 colour);

// The clip rectangle of the draw command that draws vertex `vertex`, if any command does.
std::optional<ImVec4> clip_rect_of_vertex(const ImDrawList& list, unsigned vertex);

// The index of the last vertex of `colour`, or -1.
int last_vertex_of(const ImDrawList& list, ImU32 colour);

// The codepoints of the glyph quads of `font` in `list`, in drawing order. Glyphs without a quad
// (spaces) leave no trace.
std::u32string drawn_glyphs(const ImDrawList& list, const ImFont& font);

// What drawn_glyphs reads for `utf8` drawn in `font`: the visible glyphs, with the fallback glyph
// for characters the font lacks.
std::u32string visible_glyphs(const ImFont& font, std::string_view utf8);

}  // namespace ui::test
