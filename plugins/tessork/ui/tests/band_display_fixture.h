// The harmonic band display alone in a windowless context set up as the editor sets it up, at a
// known rectangle, with its Settings copy and UiState, and readers of what a frame drew: texts
// with the boxes of their glyphs, and shapes of one colour within a region. Anti-aliasing is off,
// so shapes' vertices lie exactly on their edges. [test thread]
#pragma once

#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/rect.h"
#include "common/ui/tests/ui_frame.h"
#include "tessork/core/settings.h"
#include "tessork/ui/band_geometry.h"
#include "tessork/ui/ui_state.h"

namespace tessork::test {

struct BandFixture {
  explicit BandFixture(ui::Rect at = {{20, 30}, {740, 360}});

  // One frame; the hint is picked as the page picks it.
  void frame();
  // Moves the pointer (in the window) and runs one frame.
  void move_to(ImVec2 at);
  void press();
  void release();

  const ImDrawList& list();
  BandGeometry geometry() const { return BandGeometry(rect, settings.edges()); }
  float y0() const { return rect.min.y; }

  ui::test::UiFrame ui;
  ui::Rect rect;
  Settings settings;
  UiState state;
};

// The bounding box of the vertices of exactly `colour` inside `region` (edges included).
std::optional<ui::Rect> bounds_in(const ImDrawList& list, ImU32 colour, const ui::Rect& region);

// One drawn text: its glyphs and the box of their quads.
struct DrawnText {
  std::u32string glyphs;
  ui::Rect box;
  ImU32 colour;  // of its first glyph
};

// Reads the texts of one font from a list in drawing order; each next() takes as many glyphs as
// `expected` shows and returns them with their box.
class TextReader {
 public:
  TextReader(const ImDrawList& list, const ImFont& font);
  std::optional<DrawnText> next(std::string_view expected);
  bool at_end() const { return next_ == quads_.size(); }

 private:
  struct Quad {
    char32_t codepoint;
    ui::Rect box;
    ImU32 colour;
  };
  const ImFont& font_;
  std::vector<Quad> quads_;
  std::size_t next_ = 0;
};

}  // namespace tessork::test
