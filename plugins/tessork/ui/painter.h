// Painter shapes placed the way the editor's drawings are specified: text by an anchor point and
// exact one-pixel lines. [GUI thread]
#pragma once

#include <imgui.h>

#include <string_view>

namespace tessork {

// Which point of the text's box lies on the anchor.
enum class Anchor { TopLeft, TopRight, TopCentre, BottomCentre, LeftMiddle, RightMiddle };

// The size `text` takes in `font` at its own size, unwrapped and unrounded.
ImVec2 text_size(const ImFont& font, std::string_view text);

// `text` in `font` at its own size, unwrapped.
void text_at(ImDrawList& list, const ImFont& font, ImVec2 anchor, Anchor where, ImU32 colour,
             std::string_view text);

// One pixel row at floor(y) from x_from to x_to, and one pixel column at floor(x) from y_from to
// y_to: filled rectangles cover exactly those pixels, where a stroked line would smear over two
// rows when the coordinate is not a whole pixel.
void row_line(ImDrawList& list, float x_from, float x_to, float y, ImU32 colour);
void column_line(ImDrawList& list, float x, float y_from, float y_to, ImU32 colour);

}  // namespace tessork
