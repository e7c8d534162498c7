// A CLAP host for tests that holds a plug-in to what the strictest hosts and validators check:
// every host callback verifies its thread and the plug-in's phase (latency.changed only inside
// activate, tail.changed on the audio thread, request_flush never on it, RESCAN_ALL only while
// inactive, no audio-ports rescan since this host supports no rescan flag) and records a
// violation instead of crashing. Host extensions can be left out to model hosts that lack them.
// [callbacks: any thread; the rest: the test's main thread]
#pragma once

#include <clap/host.h>

#include <atomic>
#include <cstdint>
#include <mutex>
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
};

}  // namespace clap_test
