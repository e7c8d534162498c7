/*
 * Plays the host for the editor: embeds it in a window over X11, closes it, and keeps the
 * sessions' main-thread callbacks running while a test waits. Waiting is polling: a round of
 * callbacks, the condition, then a short sleep, so what the callbacks change is seen in the same
 * round.
 */
#include "tests/support/editor_harness.h"

#include <clap/ext/gui.h>

#include <chrono>
#include <optional>
#include <thread>

namespace tessork_test {

bool open_editor(Session& s, const HostWindow& parent, std::optional<double> scale) {
  const clap_plugin_gui_t* gui = s.plugin.ext().gui;
  const clap_plugin_t* p = s.plugin.plugin();
  if (gui == nullptr || !gui->is_api_supported(p, CLAP_WINDOW_API_X11, false)) return false;
  if (!gui->create(p, CLAP_WINDOW_API_X11, false)) return false;
  if (scale && !gui->set_scale(p, *scale)) return false;
  if (!gui->can_resize(p)) return false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!gui->get_size(p, &width, &height)) return false;
  clap_window_t window{};
  window.api = CLAP_WINDOW_API_X11;
  window.x11 = parent.xid();
  return gui->set_parent(p, &window) && gui->show(p);
}

void close_editor(Session& s) {
  s.plugin.ext().gui->destroy(s.plugin.plugin());
}

bool wait_for(const std::vector<Session*>& sessions, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    // The clock is read only between rounds, so a slow callback or condition can outlast the three
    // seconds, and a last round that succeeds still counts.
    for (Session* s : sessions) s->host.pump_main(s->plugin.plugin());
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool shows(Session& s, const HostWindow& window, std::pair<int, int> at, std::uint32_t hex) {
  return wait_for({&s}, [&] { return near(window.pixel(at.first, at.second), rgb(hex)); });
}

}  // namespace tessork_test
