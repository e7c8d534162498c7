// Tessork's editor as the framework's window adapter sees it: the window size kept in
// EditorState, the fonts and theme installed at every opening, and the per-frame routine that
// drains the telemetry queue into the UiState, lets the page edit a Settings copy built from the
// parameters, and writes each edit back to the host as a parameter gesture.
// The UiState lives as long as the plug-in instance, across window openings; only the GUI thread
// touches it, and the threads of successive openings follow one another (the session joins one
// before the next starts), so it needs no lock.
// size, set_size, min_size: [any]. The rest: [gui].
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "common/ui/fonts.h"
#include "framework/editor/editor_delegate.h"
#include "tessork/plugin/plugin_params.h"
#include "tessork/plugin/telemetry_queue.h"
#include "tessork/ui/ui_state.h"

namespace tessork {

// The page is redrawn at least this often while the window is open.
inline constexpr std::chrono::milliseconds kRedrawInterval{40};

// Copies one Telemetry record into the UiState; the shown band levels fall by at most 3 dB per
// record, so meters decay at 90 dB a second at 30 records a second.
void apply_telemetry(UiState& state, const Telemetry& telemetry);

class EditorBridge final : public fw::EditorDelegate {
 public:
  EditorBridge(std::shared_ptr<PluginParams> params, std::shared_ptr<TelemetryQueue> telemetry);

  fw::EditorSize size() const override;
  void set_size(fw::EditorSize size) override;
  fw::EditorSize min_size() const override;

  bool build(ImGuiIO& io, float scale) override;
  fw::PageFrame frame(fw::GestureSink& gestures) override;
  void closing(fw::GestureSink& gestures) override;

  const UiState& state() const { return state_; }

 private:
  std::shared_ptr<PluginParams> params_;
  std::shared_ptr<TelemetryQueue> telemetry_;
  UiState state_;
  std::optional<ui::Fonts> fonts_;
};

}  // namespace tessork
