#include "common/ui/knob.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>

#include "common/ui/focus.h"
#include "common/ui/gradient_disc.h"
#include "common/ui/palette.h"

namespace ui {

namespace {

constexpr float kDragPixels = 180.0f;  // an upward drag this long sweeps the range
constexpr float kFineFactor = 0.1f;    // with Shift: drags and arrow steps
constexpr float kStep = 1.0f;
constexpr float kFieldSpeed = 0.1f;  // value-field units per pixel
constexpr float kFieldWidth = 96.0f;
constexpr float kLargeKnob = 100.0f;  // above this the label grows from 12 to 14 px
constexpr int kCircleSegments = 48;

constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 140);
constexpr ImU32 kBodyTop = IM_COL32(0x4E, 0x52, 0x5A, 0xFF);
constexpr ImU32 kBodyBottom = IM_COL32(0x1C, 0x1E, 0x22, 0xFF);
constexpr ImU32 kBodyRim = IM_COL32(0x0A, 0x0B, 0x0C, 0xFF);
constexpr ImU32 kCapTop = IM_COL32(0x2C, 0x2F, 0x34, 0xFF);
constexpr ImU32 kCapBottom = IM_COL32(0x21, 0x23, 0x28, 0xFF);
constexpr ImU32 kCapRim = IM_COL32(255, 255, 255, 22);

// A NaN restored from a damaged state becomes the minimum, so the knob can be turned again.
float limit(float v, const KnobSpec& knob_spec) {
  return std::isnan(v) ? knob_spec.min : std::clamp(v, knob_spec.min, knob_spec.max);
}

float fraction(float v, const KnobSpec& knob_spec) {
  const float f = (v - knob_spec.min) / (knob_spec.max - knob_spec.min);
  return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

ImVec2 on_circle(ImVec2 c, float radius, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
}

void arc(ImDrawList& list, ImVec2 c, float radius, float sweep_degrees, ImU32 colour) {
  std::array<ImVec2, kKnobArcPoints> points{};
  for (int j = 0; j < kKnobArcPoints; ++j) {
    const float t = static_cast<float>(j) / (kKnobArcPoints - 1);
    points[static_cast<std::size_t>(j)] =
        on_circle(c, radius, kKnobStartDegrees + sweep_degrees * t);
  }
  list.AddPolyline(points.data(), kKnobArcPoints, colour, ImDrawFlags_None, 2.5f);
}

// ImGui strokes a circle half a pixel inside the radius it is given.
void ring(ImDrawList& list, ImVec2 c, float radius, ImU32 colour) {
  list.AddCircle(c, radius + 0.5f, colour, kCircleSegments, 1.0f);
}

void paint(ImDrawList& list, const Rect& square, float value, const KnobSpec& knob_spec,
           bool focused) {
  const ImVec2 c((square.min.x + square.max.x) / 2, (square.min.y + square.max.y) / 2);
  const float r = 0.46f * knob_spec.size;
  const float f = fraction(value, knob_spec);

  arc(list, c, r, kKnobSweepDegrees, palette::kTextDim);
  if (f >= 0.001f) arc(list, c, r, kKnobSweepDegrees * f, knob_spec.accent);

  list.AddCircleFilled(ImVec2(c.x, c.y + 2), r - 6, kShadow, kCircleSegments);
  gradient_disc(list, c, r - 7, kBodyTop, kBodyBottom);
  ring(list, c, r - 7, kBodyRim);

  const float rc = 0.74f * (r - 7);
  gradient_disc(list, c, rc, kCapTop, kCapBottom);
  ring(list, c, rc, kCapRim);

  const float pointer = kKnobStartDegrees + kKnobSweepDegrees * f;
  list.AddLine(on_circle(c, 0.35f * rc, pointer), on_circle(c, rc - 2, pointer),
               palette::kTextBright, 2.0f);

  if (focused) ring(list, c, r + 2, knob_spec.accent);
}

bool key_pressed(ImGuiKey key, bool repeat = true) {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), repeat);
}

// Enter and Escape end the knob's hold on the keyboard, which then goes back to the host.
bool lets_go_of_keys() {
  return key_pressed(ImGuiKey_Enter, false) || key_pressed(ImGuiKey_KeyPadEnter, false) ||
         key_pressed(ImGuiKey_Escape, false);
}

float label_px(float size) {
  return size > kLargeKnob ? 14.0f : 12.0f;
}

// The value field is a frame around one line of the body font, as ImGui sizes it.
float field_height(const Fonts& fonts) {
  return fonts.regular16->FontSize * ImGui::GetIO().FontGlobalScale +
         2 * ImGui::GetStyle().FramePadding.y;
}

// "%.1f" and the unit, whose "%" must reach ImGui as "%%".
std::string field_format(const char* unit) {
  std::string format = "%.1f";
  for (const char* p = unit; *p != '\0'; ++p) {
    format += *p;
    if (*p == '%') format += '%';
  }
  return format;
}

}  // namespace

KnobResult knob(float& value, const KnobSpec& knob_spec) {
  KnobResult result;
  ImGui::InvisibleButton("##knob", ImVec2(knob_spec.size, knob_spec.size));
  const ImGuiID id = ImGui::GetItemID();
  result.square = last_item_rect();
  const float fine = ImGui::GetIO().KeyShift ? kFineFactor : 1.0f;

  // Focus goes with the drag, so the arrow keys act on the knob just turned.
  if (ImGui::IsItemActivated()) ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
  if (ImGui::IsItemActive()) {
    // In the press frame the pointer's movement is the way it came to the knob, not a drag.
    if (!ImGui::IsItemActivated()) {
      const float dy = ImGui::GetIO().MouseDelta.y;
      value = limit(value + (knob_spec.max - knob_spec.min) * dy / -kDragPixels * fine, knob_spec);
    }
    result.dragged = true;
  }
  result.hovered = ImGui::IsItemHovered();
  if (result.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) value = knob_spec.reset;

  result.focused = item_keeps_focus();
  if (result.focused && lets_go_of_keys()) {
    drop_focus();
    result.focused = false;
  }
  if (result.focused) {
    const float step = kStep * fine;
    if (key_pressed(ImGuiKey_UpArrow) || key_pressed(ImGuiKey_RightArrow)) {
      value = limit(value + step, knob_spec);
    }
    if (key_pressed(ImGuiKey_DownArrow) || key_pressed(ImGuiKey_LeftArrow)) {
      value = limit(value - step, knob_spec);
    }
  }

  paint(*ImGui::GetWindowDrawList(), result.square, value, knob_spec, result.focused);
  return result;
}

float knob_column_height(const Fonts& fonts, float size) {
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  return size + spacing + label_px(size) + spacing + field_height(fonts);
}

KnobColumnResult knob_column(const Fonts& fonts, float& value, const KnobSpec& knob_spec,
                             float width) {
  KnobColumnResult result;
  const ImVec2 top = ImGui::GetCursorScreenPos();
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  // On whole pixels, so 1 px strokes and the text stay sharp whatever the column's width.
  const auto centred = [&](float item_width) {
    return std::floor(top.x + (width - item_width) / 2);
  };
  ImGui::PushID(knob_spec.label);

  ImGui::SetCursorScreenPos(ImVec2(centred(knob_spec.size), top.y));
  result.knob = knob(value, knob_spec);

  ImFont& label_font = knob_spec.size > kLargeKnob ? *fonts.regular16 : *fonts.regular12;
  const float label_size = label_px(knob_spec.size);
  const float label_width =
      std::ceil(label_font.CalcTextSizeA(label_size, FLT_MAX, 0, knob_spec.label).x);
  ImGui::SetCursorScreenPos(ImVec2(centred(label_width), result.knob.square.max.y + spacing));
  ImGui::Dummy(ImVec2(label_width, label_size));
  result.label = last_item_rect();
  ImGui::GetWindowDrawList()->AddText(&label_font, label_size, result.label.min, palette::kTextGrey,
                                      knob_spec.label);

  const float field_width = std::floor(std::min(width, kFieldWidth));
  ImGui::SetCursorScreenPos(ImVec2(centred(field_width), result.label.max.y + spacing));
  ImGui::PushFont(fonts.regular16);
  ImGui::SetNextItemWidth(field_width);
  // While a number is typed the field turns into a text field, with the text fields' fill.
  const ImGuiID field = ImGui::GetID("##value");
  const bool typing = ImGui::TempInputIsActive(field);
  if (typing) ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::kExtremeFill);
  // ImGui applies a typed number at every keystroke: "25" would reach the host as 2, then 25.
  // The number is held in ImGui's storage until typing ends (Enter or a click away; Escape
  // restores the value it started from).
  ImGuiStorage& storage = *ImGui::GetStateStorage();
  float edited = typing ? storage.GetFloat(field, value) : value;
  ImGui::DragFloat("##value", &edited, kFieldSpeed, knob_spec.min, knob_spec.max,
                   field_format(knob_spec.unit).c_str(), ImGuiSliderFlags_AlwaysClamp);
  if (ImGui::TempInputIsActive(field)) {
    storage.SetFloat(field, edited);
  } else {
    value = edited;
  }
  if (typing) ImGui::PopStyleColor();
  result.field = last_item_rect();
  ImGui::PopFont();

  ImGui::PopID();
  return result;
}

}  // namespace ui
