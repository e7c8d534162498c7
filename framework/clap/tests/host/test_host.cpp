/*
 * Implements the host side of the CLAP ABI: tables of C callbacks that find their TestHost through
 * host_of, check the calling thread and phase, and count what was asked. A plug-in reaches the
 * tables through get_extension, which hands out only those that HostOptions leaves switched on.
 * The phase checks rely on in_activate and active, which are set from outside, around the
 * plug-in's own calls. Requests for a main-thread callback only raise a flag, and nothing runs
 * until the test calls pump_main.
 */
#include "framework/clap/tests/host/test_host.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>

#include <cstdlib>
#include <cstring>

#include "framework/clap/ext_extra.h"
#include "framework/clap/tests/host/host_window_support.h"

namespace clap_test {
namespace {

TestHost& host_of(const clap_host_t* host);

// Only records the violation. Callers carry on and still count the request, so a test sees both.
void check_main(const clap_host_t* host, const char* call) {
  TestHost& self = host_of(host);
  if (!self.is_main_thread()) self.error(std::string(call) + " called off the main thread");
}

bool is_main(const clap_host_t* host) {
  return host_of(host).is_main_thread();
}
bool is_audio(const clap_host_t* host) {
  return host_of(host).is_audio_thread();
}

void params_rescan(const clap_host_t* host, clap_param_rescan_flags flags) {
  check_main(host, "params.rescan");
  TestHost& self = host_of(host);
  if ((flags & CLAP_PARAM_RESCAN_ALL) != 0 && self.active) self.error("RESCAN_ALL while active");
  // Counts calls, not bits: a rescan with both VALUES and ALL adds one, and one with neither adds
  // nothing.
  if ((flags & (CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_ALL)) != 0) ++self.rescan_values;
}
void params_clear(const clap_host_t* host, clap_id, clap_param_clear_flags) {
  check_main(host, "params.clear");
}
// Allowed from any thread but the audio thread, hence no check_main here.
void params_request_flush(const clap_host_t* host) {
  if (host_of(host).is_audio_thread())
    host_of(host).error("params.request_flush on the audio thread");
  ++host_of(host).flush_requests;
}

void latency_changed(const clap_host_t* host) {
  check_main(host, "latency.changed");
  TestHost& self = host_of(host);
  // PluginUnderTest::activate raises in_activate. A test that calls the plug-in's activate
  // directly does not, so latency.changed is then a violation.
  if (!self.in_activate) self.error("latency.changed outside activate");
  ++self.latency_changes;
}

void tail_changed(const clap_host_t* host) {
  TestHost& self = host_of(host);
  if (!self.is_audio_thread()) self.error("tail.changed off the audio thread");
  ++self.tail_changes;
}

void state_mark_dirty(const clap_host_t* host) {
  check_main(host, "state.mark_dirty");
  ++host_of(host).dirty_marks;
}

// Refuses whatever flag is asked about, which is why audio_ports_rescan below can treat every call
// as an error.
bool audio_ports_flag_supported(const clap_host_t* host, std::uint32_t) {
  check_main(host, "audio_ports.is_rescan_flag_supported");
  return false;
}
void audio_ports_rescan(const clap_host_t* host, std::uint32_t) {
  host_of(host).error("audio_ports.rescan although no rescan flag is supported");
}

std::uint32_t note_ports_dialects(const clap_host_t* host) {
  check_main(host, "note_ports.supported_dialects");
  return CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
}
void note_ports_rescan(const clap_host_t* host, std::uint32_t flags) {
  check_main(host, "note_ports.rescan");
  if ((flags & CLAP_NOTE_PORTS_RESCAN_ALL) != 0 && host_of(host).active) {
    host_of(host).error("note_ports.rescan(ALL) while active");
  }
}

void request_restart(const clap_host_t* host) {
  ++host_of(host).restart_requests;
}
void request_process(const clap_host_t* host) {
  // There is nothing to count; the lookup still aborts on a host pointer that is not ours.
  host_of(host);
}
void request_callback(const clap_host_t* host) {
  host_of(host).callback_requested = true;
}

// These tables are filled by position, so the functions must stand in the order of the fields in
// the CLAP structs. They have static storage, so a plug-in may keep the pointers.
const clap_host_thread_check_t kThreadCheck = {is_main, is_audio};
const clap_host_params_t kParams = {params_rescan, params_clear, params_request_flush};
const clap_host_latency_t kLatency = {latency_changed};
const clap_host_tail_t kTail = {tail_changed};
const clap_host_state_t kState = {state_mark_dirty};
const clap_host_audio_ports_t kAudioPorts = {audio_ports_flag_supported, audio_ports_rescan};
const clap_host_note_ports_t kNotePorts = {note_ports_dialects, note_ports_rescan};

}  // namespace

// host_data holds this object's address, so the object must stay where it was built; the deleted
// copy operations see to that.
TestHost::TestHost(HostOptions options)
    : host_{CLAP_VERSION_INIT,
            this,
            "tessork-test-host",
            "tests",
            "",
            "1.0",
            get_extension,
            request_restart,
            request_process,
            request_callback},
      options_(options) {}

TestHost* TestHost::from(const clap_host_t* host) {
  if (host == nullptr || host->host_data == nullptr) return nullptr;
  auto* self = static_cast<TestHost*>(host->host_data);
  // Both tests are needed: a plug-in that passes its own copy of clap_host_t has a valid host_data
  // and canary, but its address differs from host_ and it gets null.
  return self->canary_ == kCanary && host == &self->host_ ? self : nullptr;
}

// Returns a copy made under the lock, because callbacks on other threads may append while the test
// reads.
std::vector<std::string> TestHost::errors() const {
  const std::lock_guard lock(errors_lock_);
  return errors_;
}

void TestHost::error(std::string message) {
  const std::lock_guard lock(errors_lock_);
  errors_.push_back(std::move(message));
}

const void* TestHost::get_extension(const clap_host_t* host, const char* id) {
  TestHost& self = host_of(host);
  if (id == nullptr) {
    self.error("host.get_extension(NULL)");
    return nullptr;
  }
  const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
  const HostOptions& o = self.options_;
  if (is(CLAP_EXT_THREAD_CHECK)) return o.thread_check ? &kThreadCheck : nullptr;
  if (is(CLAP_EXT_PARAMS)) return o.params ? &kParams : nullptr;
  if (is(CLAP_EXT_LATENCY)) return o.latency ? &kLatency : nullptr;
  if (is(CLAP_EXT_TAIL)) return o.tail ? &kTail : nullptr;
  if (is(CLAP_EXT_STATE)) return o.state ? &kState : nullptr;
  if (is(CLAP_EXT_AUDIO_PORTS)) return o.audio_ports ? &kAudioPorts : nullptr;
  if (is(CLAP_EXT_NOTE_PORTS)) return o.note_ports ? &kNotePorts : nullptr;
  // Ids not matched above, known or not, are left to the window support code, which gets the
  // options too.
  return window_support_extension(id, o);
}

std::vector<TestHost::Size> TestHost::resize_requests() const {
  const std::lock_guard lock(errors_lock_);
  return resize_requests_;
}

// Shares errors_lock_ with the error list. Neither function calls the other while holding it,
// which matters because the mutex is not recursive.
void TestHost::add_resize_request(Size size) {
  const std::lock_guard lock(errors_lock_);
  resize_requests_.push_back(size);
}

void TestHost::pump_main(const clap_plugin_t* plugin) {
  if (!is_main_thread()) error("test host: pump_main off the main thread");
  // The flag is cleared before the call, so a request made from inside on_main_thread survives for
  // the next pump. Several requests before one pump lead to a single call.
  if (callback_requested.exchange(false)) plugin->on_main_thread(plugin);
}

namespace {

// Aborts instead of recording an error, because without a TestHost there is no list to record it
// in.
TestHost& host_of(const clap_host_t* host) {
  TestHost* self = TestHost::from(host);
  if (self == nullptr) std::abort();  // a plug-in calling with a host pointer that is not ours
  return *self;
}

}  // namespace

}  // namespace clap_test
