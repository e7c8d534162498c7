/*
 * Carries data both ways between the plug-in and the page, once per frame. Queued telemetry is
 * folded into state_ first, then draw_page edits a copy of the parameters, and write_gestures
 * reports what differs from the untouched copy. The page is drawn only once build has installed
 * the fonts. Flags for gestures still open stay in state_ between frames, which lets closing end
 * them.
 */
#include "tessork/plugin/editor_bridge.h"

#include <imgui.h>

#include <cmath>
#include <utility>

#include "common/ui/theme.h"
#include "tessork/plugin/editor_gestures.h"
#include "tessork/ui/page.h"

namespace tessork {

void apply_telemetry(UiState& state, const Telemetry& t) {
  state.band_pitch = t.band_pitch;
  state.edges = t.edges;
  state.gains = t.gains;
  state.latency = t.latency;
  state.sample_rate = t.sample_rate;
  state.note_present = t.note_present;
  state.note = t.note;
  for (std::size_t band = 0; band < state.levels.size(); ++band) {
    const float shown = state.levels[band];
    const float level = t.levels[band];
    // Rises show at once and falls are limited: shown −10 with a new level of −30 gives max(−30,
    // −13) = −13. A shown NaN offers nothing to fall from, so the new level is taken as it is.
    state.levels[band] = std::isnan(shown) ? level : std::max(level, shown - 3.0f);
  }
}

EditorBridge::EditorBridge(std::shared_ptr<PluginParams> params,
                           std::shared_ptr<TelemetryQueue> telemetry)
    : params_(std::move(params)), telemetry_(std::move(telemetry)) {}

fw::EditorSize EditorBridge::size() const {
  const EditorState::Size s = params_->editor->size();
  return {s.width, s.height};
}

void EditorBridge::set_size(fw::EditorSize size) {
  params_->editor->set_size({size.width, size.height});
}

fw::EditorSize EditorBridge::min_size() const {
  return {EditorState::kMinimumSize.width, EditorState::kMinimumSize.height};
}

bool EditorBridge::build(ImGuiIO& io, float scale) {
  fonts_ = ui::install_fonts(io, scale);
  if (!fonts_) return false;
  ui::apply_theme(ImGui::GetStyle());
  return true;
}

fw::PageFrame EditorBridge::frame(fw::GestureSink& gestures) {
  // Applies each queued record, not just the newest, so the fall depends on records and not on the
  // frame rate: three waiting records allow a drop of 9 dB.
  while (const std::optional<Telemetry> record = telemetry_->pop()) {
    apply_telemetry(state_, *record);
  }
  // Both copies come from one read, so a parameter the host moves while the page is drawn is not
  // mistaken for an edit.
  const Settings before = params_->to_settings();
  Settings after = before;
  fw::PageFrame result{kRedrawInterval, fw::KeyFocus::Host};
  if (fonts_) {
    const PageLayout layout = draw_page(*fonts_, after, state_);
    // An open popup closes on Escape, so it needs the keys a focused knob needs.
    const bool popup_open = layout.header.pitch_source.popup.has_value();
    result.keys = layout.typing                       ? fw::KeyFocus::Text
                  : layout.knob_focused || popup_open ? fw::KeyFocus::Arrows
                                                      : fw::KeyFocus::Host;
  }
  // Needed on frames without an edit too, since a released button is what ends an open gesture.
  write_gestures(*params_, before, after, state_.pointer_down, state_.gesture_flags, gestures);
  return result;
}

void EditorBridge::closing(fw::GestureSink& gestures) {
  end_open_gestures(*params_, state_.gesture_flags, gestures);
}

}  // namespace tessork
