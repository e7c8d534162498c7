// A thread that plays the host's audio thread: tasks run on it one at a time, either waited for
// (run) or in the background (post, then wait). Dispatching allocates nothing on the worker.
// [main]
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace clap_test {

class AudioThread {
 public:
  AudioThread();
  ~AudioThread();
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  std::thread::id id() const { return thread_.get_id(); }
  bool is_current() const { return std::this_thread::get_id() == id(); }

  // Runs `task` on the worker and returns when it is done; runs it in place on the worker itself.
  void run(const std::function<void()>& task);
  // Starts `task` on the worker; wait() returns when it is done.
  void post(std::function<void()> task);
  void wait();

 private:
  void loop();

  std::mutex lock_;
  std::condition_variable changed_;
  std::function<void()> task_;
  bool busy_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace clap_test
