/*
 * Turns the server's resource text into an editor scale. screen_scale opens a connection, hands
 * its text to scale_from_resources and closes it again. That function walks the lines, ranks each
 * name, keeps the value of the best one and parses only that value at the end. A failure on the
 * way gives kMinEditorScale.
 */
#include "framework/editor/x11_screen_scale.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>

#include "framework/editor/editor_scale.h"
#include "framework/editor/x11_display.h"

namespace fw {
namespace {

constexpr double kDotsAtScaleOne = 96;

// Stripping \r as well lets CRLF text through; a blank text comes back empty.
std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// How closely a resource name names Xft.dpi; 0 when it does not.
int rank(std::string_view name) {
  if (name == "Xft.dpi") return 3;
  if (name == "Xft*dpi") return 2;
  if (name == "*dpi" || name == "*.dpi") return 1;
  return 0;
}

// The whole text must be a number: "192dpi" stops at the d and is refused. from_chars skips no
// leading blanks, so the caller trims first.
std::optional<double> dots_per_inch(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value) || value <= 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

double scale_from_resources(std::string_view resources) {
  int best = 0;
  std::string_view value;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = trim(resources.substr(0, end));
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (line.empty() || line.front() == '!' || colon == std::string_view::npos) continue;
    const int r = rank(trim(line.substr(0, colon)));
    // With >= a later line of equal rank replaces an earlier one, while a weaker name cannot:
    // after Xft.dpi (3), *dpi (1) is ignored.
    if (r > 0 && r >= best) {
      best = r;
      value = trim(line.substr(colon + 1));
    }
  }
  const std::optional<double> dpi = best > 0 ? dots_per_inch(value) : std::nullopt;
  if (!dpi) return kMinEditorScale;
  // 144 dpi gives 1.5; 48 gives 0.5, which is raised to the minimum.
  return std::clamp(*dpi / kDotsAtScaleOne, kMinEditorScale, kMaxEditorScale);
}

double screen_scale() {
  // The patience of the editor window's own connection: a host opening its GUI must not wait.
  Display* display = open_display(std::chrono::milliseconds(31));
  if (display == nullptr) return kMinEditorScale;
  // Xlib read the property when the connection opened.
  const char* resources = XResourceManagerString(display);
  // The string belongs to the display, so it is parsed before the connection closes.
  const double scale = scale_from_resources(resources != nullptr ? resources : "");
  XCloseDisplay(display);
  return scale;
}

}  // namespace fw
