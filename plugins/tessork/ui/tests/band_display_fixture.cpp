/*
 * Runs the band display frame by frame and reads back what it drew from ImGui's vertex buffer. The
 * pointer methods pass on one action and then call frame(), so settings, state and draw list are
 * current when they return. TextReader finds the glyph quads once, in its constructor, and next()
 * deals them out in order.
 */
#include "tessork/ui/tests/band_display_fixture.h"

#include <algorithm>

#include "common/ui/tests/draw_list_probe.h"
#include "tessork/ui/band_display.h"

namespace tessork::test {

namespace {

bool inside(ImVec2 p, const ui::Rect& r) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

// Exact comparison works because the vertices carry the glyph's own texture coordinates unchanged.
bool same_uv(ImVec2 a, float u, float v) {
  return a.x == u && a.y == v;
}

// ImFont::RenderText writes each glyph as four vertices: (U0,V0) (U1,V0) (U1,V1) (U0,V1).
const ImFontGlyph* glyph_of_quad(const ImDrawVert* v, const ImFont& font) {
  for (const ImFontGlyph& g : font.Glyphs) {
    // Glyphs without ink, such as the space, get no quad.
    if (g.Visible && same_uv(v[0].uv, g.U0, g.V0) && same_uv(v[1].uv, g.U1, g.V0) &&
        same_uv(v[2].uv, g.U1, g.V1) && same_uv(v[3].uv, g.U0, g.V1)) {
      return &g;
    }
  }
  return nullptr;
}

}  // namespace

BandFixture::BandFixture(ui::Rect at) : ui({1040, 650}, ui::test::Antialiasing::Off), rect(at) {}

void BandFixture::frame() {
  ui.frame.frame([this] {
    ui::test::in_window([this] {
      // Offers are cleared before drawing and picked after it, or a hint of the last frame would
      // linger.
      state.hint_offers = {};
      draw_band_display(ui.fonts, settings, state, rect);
      state.hint = state.hint_offers.pick();
    });
  });
}

void BandFixture::move_to(ImVec2 at) {
  ui.frame.move(at);
  frame();
}

void BandFixture::press() {
  ui.frame.press();
  frame();
}

void BandFixture::release() {
  ui.frame.release();
  frame();
}

const ImDrawList& BandFixture::list() {
  return *ui::test::find_list(ui.frame.draw_data(), "##test");
}

// Looks at vertices, not areas: a shape that crosses the region with its corners outside is not
// found.
std::optional<ui::Rect> bounds_in(const ImDrawList& list, ImU32 colour, const ui::Rect& region) {
  std::optional<ui::Rect> bounds;
  for (const ImDrawVert& v : list.VtxBuffer) {
    if (v.col != colour || !inside(v.pos, region)) continue;
    if (!bounds) {
      bounds = ui::Rect{v.pos, v.pos};
      continue;
    }
    bounds->min = ImVec2(std::min(bounds->min.x, v.pos.x), std::min(bounds->min.y, v.pos.y));
    bounds->max = ImVec2(std::max(bounds->max.x, v.pos.x), std::max(bounds->max.y, v.pos.y));
  }
  return bounds;
}

TextReader::TextReader(const ImDrawList& list, const ImFont& font) : font_(font) {
  const ImDrawVert* v = list.VtxBuffer.Data;
  // Other shapes lie between the texts, so the search slides by one vertex until four match, then
  // skips the whole quad.
  for (int i = 0; i + 3 < list.VtxBuffer.Size; ++i) {
    const ImFontGlyph* g = glyph_of_quad(v + i, font);
    if (g == nullptr) continue;
    quads_.push_back({static_cast<char32_t>(g->Codepoint), {v[i].pos, v[i + 2].pos}, v[i].col});
    i += 3;
  }
}

std::optional<DrawnText> TextReader::next(std::string_view expected) {
  const std::size_t n = ui::test::visible_glyphs(font_, expected).size();
  // A failed read leaves next_ where it was.
  if (n == 0 || next_ + n > quads_.size()) return std::nullopt;
  DrawnText text{{}, quads_[next_].box, quads_[next_].colour};
  for (std::size_t i = next_; i < next_ + n; ++i) {
    text.glyphs.push_back(quads_[i].codepoint);
    text.box.min = ImVec2(std::min(text.box.min.x, quads_[i].box.min.x),
                          std::min(text.box.min.y, quads_[i].box.min.y));
    text.box.max = ImVec2(std::max(text.box.max.x, quads_[i].box.max.x),
                          std::max(text.box.max.y, quads_[i].box.max.y));
  }
  next_ += n;
  return text;
}

}  // namespace tessork::test
