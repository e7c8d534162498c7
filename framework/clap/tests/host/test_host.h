// A CLAP host for tests that holds a plug-in to what the strictest hosts and validators check:
// every host callback verifies its thread and the plug-in's phase (latency.changed only inside
// activate, tail.changed on the audio thread, request_flush never on it, RESCAN_ALL only while
// inactive, no audio-ports rescan since this host supports no rescan flag) and records a
// violation instead of crashing. Host extensions can be left out to model hosts that lack them.
// [callbacks: any thread; the rest: the test's main thread]
#pragma once

#include <clap/host.h>
#include <clap/plugin.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace clap_test {

struct HostOptions {
  bool thread_check = true;
  bool params = true;
  bool latency = true;
  bool tail = true;
  bool state = true;
  bool audio_ports = true;
  bool note_ports = true;
  bool gui = true;
  bool timer_support = true;
  bool posix_fd_support = true;
  bool accept_resize = true;  // the answer to gui.request_resize
};

class TestHost {
 public:
  explicit TestHost(HostOptions options = {});
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  const clap_host_t* clap() const { return &host_; }
  const HostOptions& options() const { return options_; }

  void set_audio_thread(std::thread::id id) { audio_thread_ = id; }
  bool is_main_thread() const { return std::this_thread::get_id() == main_thread_; }
  bool is_audio_thread() const { return std::this_thread::get_id() == audio_thread_.load(); }

  // Violations seen so far, in order.
  std::vector<std::string> errors() const;
  void error(std::string message);

  // Host-side view of the plug-in's phase, kept by PluginUnderTest.
  std::atomic<bool> in_activate{false};
  std::atomic<bool> active{false};

  // What the plug-in asked for.
  std::atomic<int> rescan_values{0};
  std::atomic<int> restart_requests{0};
  std::atomic<int> latency_changes{0};
  std::atomic<int> tail_changes{0};
  std::atomic<int> flush_requests{0};
  std::atomic<int> dirty_marks{0};
  std::atomic<bool> callback_requested{false};

  // What the plug-in's editor asked of the host window: resize requests in order, and the timers
  // and file descriptors it holds registered. [main]
  struct Size {
    std::uint32_t width, height;
    friend bool operator==(const Size&, const Size&) = default;
  };
  std::vector<Size> resize_requests() const;
  void add_resize_request(Size size);
  std::set<std::uint32_t> timers;
  std::set<int> fds;
  std::uint32_t next_timer = 1;

  // Runs the main-thread callback the plug-in asked for, if it asked. [main]
  void pump_main(const clap_plugin_t* plugin);

  // The TestHost behind a host pointer; null when the pointer or its canary is not ours.
  static TestHost* from(const clap_host_t* host);

 private:
  static const void* get_extension(const clap_host_t* host, const char* id);

  static constexpr std::uint64_t kCanary = 0x7e57'6057'c1a9'0001;

  clap_host_t host_;
  std::uint64_t canary_ = kCanary;
  HostOptions options_;
  std::thread::id main_thread_ = std::this_thread::get_id();
  std::atomic<std::thread::id> audio_thread_{};
  mutable std::mutex errors_lock_;
  std::vector<std::string> errors_;
  std::vector<Size> resize_requests_;  // guarded by errors_lock_
};

}  // namespace clap_test
