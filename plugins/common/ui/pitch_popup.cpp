#include "common/ui/pitch_popup.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "common/ui/button.h"
#include "common/ui/palette.h"
#include "common/ui/section_label.h"
#include "common/ui/tooltip.h"

namespace ui {

namespace {

struct KeyLockChoice {
  const char* label;
  dsp::Scale scale;
  const char* tooltip;
};

constexpr std::array<KeyLockChoice, 4> kKeyLock = {{
    {"off", dsp::Scale::Off, "Any pitch, also between notes."},
    {"minor", dsp::Scale::Minor, "Only notes of the natural minor scale."},
    {"major", dsp::Scale::Major, "Only notes of the major scale."},
    {"root only", dsp::Scale::RootOnly, "Only the root: detection picks the octave."},
}};

constexpr const char* kBendsTooltip =
    "Retune on every bend and switch notes within 10 ms. Fast, but it flickers on growls. Off "
    "holds each note until a new one is clear.";

constexpr float kRootSpace = 4;
constexpr float kBendsSpace = 6;

constexpr ImGuiWindowFlags kWindowFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoFocusOnAppearing;

void add_space(float px) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + px);
}

bool contains(const Rect& r, ImVec2 p) {
  return p.x >= r.min.x && p.x < r.max.x && p.y >= r.min.y && p.y < r.max.y;
}

void audio_content(const Fonts& fonts, dsp::Pitch& pitch, PitchPopupLayout& layout) {
  section_label(*fonts.regular11, "KEY LOCK");
  for (std::size_t i = 0; i < kKeyLock.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    if (button(kKeyLock[i].label, *fonts.regular12, pitch.scale == kKeyLock[i].scale)) {
      pitch.scale = kKeyLock[i].scale;
    }
    item_tooltip(kKeyLock[i].tooltip);
    layout.key_lock[i] = last_item_rect();
  }
  if (pitch.scale != dsp::Scale::Off) {
    add_space(kRootSpace);
    section_label(*fonts.regular11, "ROOT");
    layout.picker = note_picker(fonts, pitch, false);
  }
  add_space(kBendsSpace);
  ImGui::Checkbox("Follow bends", &pitch.bends);
  item_tooltip(kBendsTooltip);
  layout.bends = last_item_rect();
}

// The width the popup takes this frame, which its position needs before the content is laid out:
// ImGui sizes an auto-resizing window by the content of its last frame, as computed here. A
// window's Size still holds the frame before that one, which put a popup that had just appeared
// or grown past the right edge for a frame. Call after the size constraints are set.
float coming_width(float fallback) {
  ImGuiWindow* window = ImGui::FindWindowByName(kPitchPopupWindow);
  return window != nullptr ? ImGui::CalcWindowNextAutoFitSize(window).x : fallback;
}

}  // namespace

std::optional<PitchPopupLayout> pitch_popup(const Fonts& fonts, const Rect& chip, bool chip_clicked,
                                            bool note_source, dsp::Pitch& pitch) {
  ImGuiStorage& storage = *ImGui::GetStateStorage();
  const ImGuiID key = ImGui::GetID("pitch-detail");
  bool open = storage.GetBool(key, false);
  if (chip_clicked) open = !open;
  storage.SetBool(key, open);
  if (!open) return std::nullopt;

  const ImGuiStyle& style = ImGui::GetStyle();
  const float min_width = std::max(kPitchPopupMinWidth, chip.width()) + 2 * style.WindowPadding.x;
  ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, 0), ImVec2(FLT_MAX, FLT_MAX));
  // The anchor rule would push the popup past the window's right edge, where the host's window
  // cuts it off: it moves left just enough to show whole, border included.
  const float display_right = ImGui::GetIO().DisplaySize.x;
  const float x = std::max(0.0f, std::min(chip.min.x, display_right - coming_width(min_width)));
  ImGui::SetNextWindowPos(ImVec2(x, chip.max.y));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, palette::kWindowFill);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
  ImGui::Begin(kPitchPopupWindow, nullptr, kWindowFlags);
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();

  PitchPopupLayout layout{};
  if (note_source) {
    layout.picker = note_picker(fonts, pitch, true);
  } else {
    audio_content(fonts, pitch, layout);
  }
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  layout.window = {pos, ImVec2(pos.x + size.x, pos.y + size.y)};
  ImGui::End();

  const ImVec2 pointer = ImGui::GetIO().MousePos;
  const bool outside_click = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                             !contains(chip, pointer) && !contains(layout.window, pointer);
  if (outside_click || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
    storage.SetBool(key, false);
  }
  return layout;
}

}  // namespace ui
