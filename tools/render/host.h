#pragma once
// The host side of the CLAP ABI that a plug-in may call back into.
// Offers thread-check (so the plug-in can verify thread identity), latency and params; the
// plug-in must cope without any other host extension. request_restart is ignored: an offline
// render keeps the configuration it activated with. [any] unless marked.

#include <clap/host.h>

#include <atomic>
#include <thread>

namespace render {

class Host {
 public:
  Host();  // [main] the constructing thread becomes the main thread
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  const clap_host_t* clap() const { return &host_; }

  // [audio] Brackets the span in which the calling thread is the audio thread.
  void enter_audio_thread();
  void leave_audio_thread();

  // [main] True once for every run of request_callback calls since the last take.
  bool take_callback_request();

 private:
  static const Host& self(const clap_host_t* host);
  static const void* get_extension(const clap_host_t* host, const char* id);
  static void request_restart(const clap_host_t* host);
  static void request_process(const clap_host_t* host);
  static void request_callback(const clap_host_t* host);
  static bool is_main_thread(const clap_host_t* host);
  static bool is_audio_thread(const clap_host_t* host);

  clap_host_t host_;
  std::thread::id main_thread_;
  std::atomic<std::thread::id> audio_thread_{};
  mutable std::atomic<bool> callback_requested_{false};
};

}  // namespace render
