/*
 * Turns a drag on a small corner window into a requested editor size. Called per ImGui frame, it
 * submits the item, keeps the size at the press in start_, and while the item is held adds the
 * pointer's travel to that size through side. asked_ keeps the last size returned, which the
 * release frame is compared with.
 */
#include "framework/editor/resize_grip.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fw {
namespace {

std::uint32_t side(float start, float delta, std::uint32_t minimum) {
  const float wanted = std::round(start + delta);
  // Negated so that NaN, which compares false with everything, also gives the minimum.
  if (!(wanted > static_cast<float>(minimum))) return minimum;
  // The cap comes before the cast, because converting a float beyond the range of uint32 is
  // undefined.
  return static_cast<std::uint32_t>(std::min(wanted, static_cast<float>(kMaxEditorSide)));
}

}  // namespace

std::optional<EditorSize> ResizeGrip::frame(EditorSize current, EditorSize minimum) {
  const ImVec2 corner(static_cast<float>(current.width), static_cast<float>(current.height));
  ImGui::SetNextWindowPos(ImVec2(corner.x - kSide, corner.y - kSide));
  ImGui::SetNextWindowSize(ImVec2(kSide, kSide));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##resize-grip", nullptr, kFlags);
  // In front of the page, whose clicks never raise it.
  ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  ImGui::InvisibleButton("##grip", ImVec2(kSide, kSide));
  const bool active = ImGui::IsItemActive();
  // A drag whose movement and release came between two frames (a slow frame) ends in the
  // release frame, where the item is no longer active.
  const bool released = ImGui::IsItemDeactivated();
  const bool hovered = ImGui::IsItemHovered();
  // The delta below is the whole travel since the click, so it must be added to the size at the
  // press; added to a current size that already grew, it would count twice.
  if (ImGui::IsItemActivated()) start_ = current;

  const ImU32 colour = ImGui::GetColorU32(active    ? ImGuiCol_ResizeGripActive
                                          : hovered ? ImGuiCol_ResizeGripHovered
                                                    : ImGuiCol_ResizeGrip);
  ImDrawList* list = ImGui::GetForegroundDrawList();
  list->AddTriangleFilled(corner, ImVec2(corner.x - kSide, corner.y),
                          ImVec2(corner.x, corner.y - kSide), colour);
  if (hovered || active) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
  ImGui::End();
  ImGui::PopStyleVar(2);

  if (!active && !released) return std::nullopt;
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 delta(io.MousePos.x - io.MouseClickedPos[0].x,
                     io.MousePos.y - io.MouseClickedPos[0].y);
  const EditorSize wanted{side(static_cast<float>(start_.width), delta.x, minimum.width),
                          side(static_cast<float>(start_.height), delta.y, minimum.height)};
  // A release at the size last asked for adds nothing; one that moved on since the last held
  // frame, say from 400 to 420, still returns 420.
  if (released && wanted == asked_) return std::nullopt;
  asked_ = wanted;
  return wanted;
}

}  // namespace fw
