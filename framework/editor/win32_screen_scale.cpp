// The system's DPI over 96: GetDpiForSystem where Windows has it (10, 1607 on), else the screen
// DC's LOGPIXELSX. A DPI-unaware host is told 96 by both, and passes its scale through set_scale.
#include <windows.h>

#include <algorithm>

#include "framework/editor/editor_scale.h"
#include "framework/editor/screen_scale.h"

namespace fw {

double screen_scale() {
  using DpiForSystem = UINT(WINAPI*)();
  unsigned dpi = 0;
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    if (auto dpi_for_system = reinterpret_cast<DpiForSystem>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")))) {
      dpi = dpi_for_system();
    }
  }
  if (dpi == 0) {
    if (HDC screen = GetDC(nullptr)) {
      dpi = static_cast<unsigned>(std::max(GetDeviceCaps(screen, LOGPIXELSX), 0));
      ReleaseDC(nullptr, screen);
    }
  }
  if (dpi == 0) return 1;
  return std::clamp(dpi / 96.0, kMinEditorScale, kMaxEditorScale);
}

}  // namespace fw
