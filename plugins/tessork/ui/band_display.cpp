#include "tessork/ui/band_display.h"

#include <imgui.h>

#include <array>

#include "common/ui/palette.h"
#include "tessork/ui/band_geometry.h"
#include "tessork/ui/band_plot.h"
#include "tessork/ui/band_text.h"
#include "tessork/ui/band_values.h"
#include "tessork/ui/edge_drag.h"
#include "tessork/ui/harmonic_ruler.h"
#include "tessork/ui/painter.h"

namespace tessork {

namespace {

constexpr float kRounding = 2;
constexpr int kNoEdge = -1;

// What the pointer did to the display's item this frame.
struct Pointer {
  bool hovered;
  bool pressed;  // a drag starts
  bool held;     // a drag goes on
};

struct EdgeFocus {
  int hovered = kNoEdge;
  int dragged = kNoEdge;
};

// Picks the hovered edge, starts, continues and ends a drag, and moves the dragged edge. Edges are
// picked by their positions at the start of the frame (`before`).
EdgeFocus handle_edges(const BandGeometry& before, const Pointer& pointer, Settings& settings,
                       EdgeDrag& drag) {
  const ImGuiIO& io = ImGui::GetIO();
  const bool pointer_known = ImGui::IsMousePosValid();
  EdgeFocus focus;
  if (pointer.hovered && pointer_known && before.in_edge_zone(io.MousePos.y)) {
    focus.hovered = nearest_edge(before, io.MousePos.x);
  }
  if (pointer.pressed) {
    const ImVec2 press = io.MouseClickedPos[0];
    // A drag that starts in the level plot moves nothing.
    drag =
        before.in_edge_zone(press.y) ? EdgeDrag{true, nearest_edge(before, press.x)} : EdgeDrag{};
  }
  if (!pointer.held) drag = {};
  if (!drag.dragging) return focus;
  focus.dragged = drag.edge;
  // A pointer that left the window has no position; the edge stays where it was. A click that
  // does not move past the drag threshold is no drag and moves nothing.
  if (pointer_known && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
    move_edge(settings, drag.edge,
              dragged_edge_value(drag.edge, before.harmonic_at(io.MousePos.x)));
  }
  return focus;
}

// A dragged edge counts as hovered: the pointer is on it, even where it has left the display.
void offer_hint(const EdgeFocus& focus, bool hovered, const Settings& settings, UiState& state) {
  // The dragged edge explains itself before the hovered one.
  const int edge = focus.dragged != kNoEdge ? focus.dragged : focus.hovered;
  if (edge != kNoEdge) {
    const std::uint32_t e = edge_list(settings.edges())[static_cast<std::size_t>(edge)];
    state.hint_offers.hovered = edge_hint(e, label_pitch(state.band_pitch));
  } else if (hovered) {
    state.hint_offers.hovered = plot_hint();
  }
}

void draw_titles(ImDrawList& list, const ui::Fonts& fonts, const ui::Rect& rect) {
  text_at(list, *fonts.regular11,
          ImVec2(rect.max.x - BandGeometry::kTextInset, rect.min.y + BandGeometry::kPlotTitleTop),
          Anchor::TopRight, ui::palette::kTextGrey, "LEVEL dB \u00B7 GAIN dB");
  text_at(
      list, *fonts.regular11,
      ImVec2(rect.min.x + BandGeometry::kTextInset, rect.min.y + BandGeometry::kHarmonicTitleTop),
      Anchor::TopLeft, ui::palette::kTextGrey, "HARMONIC");
}

}  // namespace

void draw_band_display(const ui::Fonts& fonts, Settings& settings, UiState& state,
                       const ui::Rect& rect) {
  ImGui::SetCursorScreenPos(rect.min);
  ImGui::InvisibleButton("##band-display", ImVec2(rect.width(), rect.height()));
  const Pointer pointer{ImGui::IsItemHovered(), ImGui::IsItemActivated(), ImGui::IsItemActive()};
  ImDrawList& list = *ImGui::GetWindowDrawList();

  list.AddRectFilled(rect.min, rect.max, ui::palette::kExtremeFill, kRounding);
  const BandGeometry before(rect, settings.edges());
  draw_band_strips(list, fonts, before, settings);
  draw_harmonic_ruler(list, fonts, before);

  const EdgeFocus focus = handle_edges(before, pointer, settings, state.edge_drag);
  const BandGeometry after(rect, settings.edges());
  std::array<bool, 3> active{};
  for (const int edge : {focus.hovered, focus.dragged}) {
    if (edge != kNoEdge) active[static_cast<std::size_t>(edge)] = true;
  }
  draw_edge_markers(list, after, active);

  draw_level_grid(list, fonts, after);
  draw_gain_labels(list, fonts, after);
  draw_band_columns(list, fonts, after, settings, state);
  draw_titles(list, fonts, rect);
  list.AddRect(rect.min, rect.max, ui::palette::kOutlineGrey, kRounding, ImDrawFlags_None, 1);

  offer_hint(focus, pointer.hovered, settings, state);
}

}  // namespace tessork
