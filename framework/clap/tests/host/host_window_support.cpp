/*
 * Answers the plug-in's window-side calls through three constant tables of C callbacks. Each
 * callback first goes through checked(), which turns the host pointer back into its TestHost;
 * requests and registrations are then kept in that object, so the tables themselves hold no state.
 * Mistakes are noted with error() and the call is still answered, which lets a test carry on after
 * one.
 */
#include "framework/clap/tests/host/host_window_support.h"

#include <clap/ext/gui.h>
#include <clap/ext/timer-support.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/clap/ext_extra.h"

namespace clap_test {
namespace {

TestHost& checked(const clap_host_t* host, const char* call) {
  TestHost* self = TestHost::from(host);
  // Without a TestHost there is nowhere to record the mistake, so this case ends the process.
  if (self == nullptr) std::abort();  // a plug-in calling with a host pointer that is not ours
  if (!self->is_main_thread()) self->error(std::string(call) + " called off the main thread");
  return *self;
}

void gui_resize_hints_changed(const clap_host_t* host) {
  checked(host, "gui.resize_hints_changed");
}
bool gui_request_resize(const clap_host_t* host, std::uint32_t width, std::uint32_t height) {
  TestHost& self = checked(host, "gui.request_resize");
  // Recorded before answering, so refused requests are kept too.
  self.add_resize_request({width, height});
  return self.options().accept_resize;
}
bool gui_request_show(const clap_host_t* host) {
  checked(host, "gui.request_show");
  return false;
}
bool gui_request_hide(const clap_host_t* host) {
  checked(host, "gui.request_hide");
  return false;
}
void gui_closed(const clap_host_t* host, bool) {
  checked(host, "gui.closed");
}

bool register_timer(const clap_host_t* host, std::uint32_t, clap_id* id) {
  TestHost& self = checked(host, "timer_support.register_timer");
  if (id == nullptr) return false;
  *id = self.next_timer++;
  // Ids come from a counter on the host, so a released id isn't simply handed to the next timer.
  self.timers.insert(*id);
  return true;
}
bool unregister_timer(const clap_host_t* host, clap_id id) {
  TestHost& self = checked(host, "timer_support.unregister_timer");
  // erase returns the number removed, so 0 means the id was never registered or is already
  // released; the plug-in still gets true.
  if (self.timers.erase(id) == 0) self.error("unregister_timer of an unknown timer");
  return true;
}

bool register_fd(const clap_host_t* host, int fd, clap_posix_fd_flags_t) {
  TestHost& self = checked(host, "posix_fd_support.register_fd");
  if (!self.fds.insert(fd).second) self.error("register_fd twice for one fd");
  return true;
}
bool modify_fd(const clap_host_t* host, int fd, clap_posix_fd_flags_t) {
  TestHost& self = checked(host, "posix_fd_support.modify_fd");
  if (self.fds.count(fd) == 0) self.error("modify_fd of an unregistered fd");
  return true;
}
bool unregister_fd(const clap_host_t* host, int fd) {
  TestHost& self = checked(host, "posix_fd_support.unregister_fd");
  if (self.fds.erase(fd) == 0) self.error("unregister_fd of an unregistered fd");
  return true;
}

// Entries are positional and must follow the member order of the CLAP structs.
const clap_host_gui_t kGui = {gui_resize_hints_changed, gui_request_resize, gui_request_show,
                              gui_request_hide, gui_closed};
const clap_host_timer_support_t kTimers = {register_timer, unregister_timer};
const clap_host_posix_fd_support_t kFds = {register_fd, modify_fd, unregister_fd};

}  // namespace

const void* window_support_extension(const char* id, const HostOptions& options) {
  // Compares text, since the plug-in may pass its own copy of the id.
  const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
  if (is(CLAP_EXT_GUI)) return options.gui ? &kGui : nullptr;
  if (is(CLAP_EXT_TIMER_SUPPORT)) return options.timer_support ? &kTimers : nullptr;
  if (is(CLAP_EXT_POSIX_FD_SUPPORT)) return options.posix_fd_support ? &kFds : nullptr;
  return nullptr;
}

}  // namespace clap_test
