/*
 * Searches ImGui's finished vertex, index and command buffers for traces of what was drawn.
 * Colours and texture coordinates are compared exactly, so a blended or faded colour does not
 * match. Callers get an empty optional, null or -1 when nothing is found and must check for it.
 * The results describe one frame's buffers, which ImGui reuses for later frames.
 */
#include "common/ui/tests/draw_list_probe.h"

#include <imgui_internal.h>

#include <algorithm>

namespace ui::test {

namespace {

// Exact comparison works because the text renderer copies a glyph's coordinates unchanged. A glyph
// trimmed by clipping on the CPU has other coordinates and is not recognised.
bool same_uv(ImVec2 a, float u, float v) {
  return a.x == u && a.y == v;
}

// ImFont::RenderText writes each glyph as four vertices: (U0,V0) (U1,V0) (U1,V1) (U0,V1).
bool is_quad_of(const ImDrawVert* v, const ImFontGlyph& g) {
  return same_uv(v[0].uv, g.U0, g.V0) && same_uv(v[1].uv, g.U1, g.V0) &&
         same_uv(v[2].uv, g.U1, g.V1) && same_uv(v[3].uv, g.U0, g.V1);
}

}  // namespace

const ImDrawList* find_list(const ImDrawData& data, std::string_view prefix) {
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList* list = data.CmdLists[i];
    // A list's owner name can be null, from which no string_view may be built.
    if (list->_OwnerName != nullptr && std::string_view(list->_OwnerName).starts_with(prefix))
      return list;
  }
  return nullptr;
}

std::optional<Rect> bounds_of_colour(const ImDrawList& list, ImU32 colour, unsigned first_vertex) {
  std::optional<Rect> bounds;
  for (int i = static_cast<int>(first_vertex); i < list.VtxBuffer.Size; ++i) {
    const ImDrawVert& v = list.VtxBuffer[i];
    if (v.col != colour) continue;
    // The first match seeds the box; starting from a zero rectangle would stretch it to the
    // origin.
    if (!bounds) {
      bounds = Rect{v.pos, v.pos};
      continue;
    }
    bounds->min = ImVec2(std::min(bounds->min.x, v.pos.x), std::min(bounds->min.y, v.pos.y));
    bounds->max = ImVec2(std::max(bounds->max.x, v.pos.x), std::max(bounds->max.y, v.pos.y));
  }
  return bounds;
}

int first_drawn_index(const ImDrawList& list, ImU32 colour) {
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
      // Indices count from the command's own vertex offset: offset 100 and index 2 mean vertex
      // 102.
      const unsigned vertex = cmd.VtxOffset + list.IdxBuffer[static_cast<int>(i)];
      if (list.VtxBuffer[static_cast<int>(vertex)].col == colour) return static_cast<int>(i);
    }
  }
  return -1;
}

std::optional<ImVec4> clip_rect_of_vertex(const ImDrawList& list, unsigned vertex) {
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
      if (cmd.VtxOffset + list.IdxBuffer[static_cast<int>(i)] == vertex) return cmd.ClipRect;
    }
  }
  return std::nullopt;
}

int last_vertex_of(const ImDrawList& list, ImU32 colour) {
  for (int i = list.VtxBuffer.Size - 1; i >= 0; --i)
    if (list.VtxBuffer[i].col == colour) return i;
  return -1;
}

std::u32string drawn_glyphs(const ImDrawList& list, const ImFont& font) {
  std::u32string text;
  const ImDrawVert* v = list.VtxBuffer.Data;
  for (int i = 0; i + 3 < list.VtxBuffer.Size; ++i) {
    for (const ImFontGlyph& g : font.Glyphs) {
      if (!g.Visible || !is_quad_of(v + i, g)) continue;
      text.push_back(static_cast<char32_t>(g.Codepoint));
      // With the loop's own increment this skips the whole quad. Without a match the scan moves on
      // by one vertex, so it finds text again after shapes of any vertex count.
      i += 3;
      break;
    }
  }
  return text;
}

std::u32string visible_glyphs(const ImFont& font, std::string_view utf8) {
  std::u32string text;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    p += ImTextCharFromUtf8(&c, p, end);
    const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(c));
    if (g != nullptr && g->Visible) text.push_back(static_cast<char32_t>(g->Codepoint));
  }
  return text;
}

}  // namespace ui::test
