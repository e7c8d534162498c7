// The host's side of Tessork's editor in the whole-plug-in tests on X11: the gui calls in the order
// hosts make them, a main loop that runs until something shows, and where the page puts its
// controls (page_points.h). [the test's thread]
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/host_window.h"
#include "tests/support/page_points.h"
#include "tests/support/tessork_session.h"

namespace tessork_test {

// is_api_supported, create, set_scale, can_resize, get_size, set_parent, show. With no `scale`
// the host calls no set_scale, and the editor takes the screen's.
bool open_editor(Session& s, const HostWindow& parent, std::optional<double> scale = 1.0);
void close_editor(Session& s);

// Runs every session's main-thread callbacks until `done` holds, for at most three seconds.
bool wait_for(const std::vector<Session*>& sessions, const std::function<bool()>& done);

// Whether the window shows `hex` (±2 per channel) at `at` within three seconds.
bool shows(Session& s, const HostWindow& window, std::pair<int, int> at, std::uint32_t hex);

}  // namespace tessork_test
