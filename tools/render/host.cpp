/*
 * Answers the calls a CLAP plug-in may make back into the renderer. The clap_host_t filled in the
 * constructor carries the Host's own address as host_data, and callbacks that need state recover
 * the object from it. Thread checks compare the caller with two ids: one fixed at construction,
 * one set between enter_audio_thread and leave_audio_thread. A callback request is merely recorded
 * as a flag, to be collected with take_callback_request.
 */
#include "host.h"

#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/thread-check.h>

#include <cstring>

namespace render {
namespace {

void latency_changed(const clap_host_t*) {}
void params_rescan(const clap_host_t*, clap_param_rescan_flags) {}
void params_clear(const clap_host_t*, clap_id, clap_param_clear_flags) {}
// Values reach the plug-in through params.flush before activation, so no flush is owed.
void params_request_flush(const clap_host_t*) {}

const clap_host_latency_t kLatency{latency_changed};
const clap_host_params_t kParams{params_rescan, params_clear, params_request_flush};

}  // namespace

Host::Host() : main_thread_(std::this_thread::get_id()) {
  host_ = clap_host_t{
      CLAP_VERSION,    this,          "tessork-render", "Tessork",       "",
      TESSORK_VERSION, get_extension, request_restart,  request_process, request_callback};
}

void Host::enter_audio_thread() {
  audio_thread_.store(std::this_thread::get_id());
}
// A default-constructed id matches no running thread, so outside the bracket is_audio_thread is
// false for every caller.
void Host::leave_audio_thread() {
  audio_thread_.store(std::thread::id());
}

// Reads and clears in one atomic step, so a request arriving meanwhile is kept for the next take.
bool Host::take_callback_request() {
  return callback_requested_.exchange(false);
}

const Host& Host::self(const clap_host_t* host) {
  return *static_cast<const Host*>(host->host_data);
}

const void* Host::get_extension(const clap_host_t*, const char* id) {
  static const clap_host_thread_check_t kThreadCheck{is_main_thread, is_audio_thread};
  if (id == nullptr) return nullptr;
  if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0) return &kThreadCheck;
  if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &kLatency;
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kParams;
  return nullptr;
}

void Host::request_restart(const clap_host_t*) {}
void Host::request_process(const clap_host_t*) {}
void Host::request_callback(const clap_host_t* host) {
  self(host).callback_requested_.store(true);
}

bool Host::is_main_thread(const clap_host_t* host) {
  return std::this_thread::get_id() == self(host).main_thread_;
}

bool Host::is_audio_thread(const clap_host_t* host) {
  return std::this_thread::get_id() == self(host).audio_thread_.load();
}

}  // namespace render
