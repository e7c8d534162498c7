/*
 * Builds the headless ImGui context the UI tests draw in, and wraps their drawing in one window
 * that fills the display.
 */
#include "common/ui/tests/ui_frame.h"

#include "common/ui/theme.h"

namespace ui::test {

UiFrame::UiFrame(ImVec2 display, Antialiasing antialiasing)
    : frame(
          [this, antialiasing](ImGuiIO& io) {
            // `fonts` is declared before `frame`, so it is already initialised if this runs during
            // `frame`'s construction; in the other order its `{}` initialiser would overwrite the
            // result.
            fonts = install_fonts(io).value();
            ImGuiStyle& style = ImGui::GetStyle();
            apply_theme(style);
            style.AntiAliasedFill = antialiasing == Antialiasing::On;
            style.AntiAliasedLines = antialiasing == Antialiasing::On;
          },
          display) {}

void in_window(const fw::HeadlessFrame::Draw& draw) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("##test", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoSavedSettings);
  draw();
  ImGui::End();
}

}  // namespace ui::test
