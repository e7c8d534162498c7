/*
 * Hands one task at a time to a worker through a single slot guarded by a mutex; busy_ marks the
 * slot as taken from post() until the task has returned.
 */
#include "framework/clap/tests/host/audio_thread.h"

namespace clap_test {

AudioThread::AudioThread() : thread_([this] { loop(); }) {}

AudioThread::~AudioThread() {
  {
    std::unique_lock lock(lock_);
    changed_.wait(lock, [this] { return !busy_; });
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void AudioThread::run(const std::function<void()>& task) {
  // Posting from the worker would wait for its own busy_ flag and never return.
  if (is_current()) {
    task();
    return;
  }
  post(task);
  wait();
}

void AudioThread::post(std::function<void()> task) {
  {
    std::unique_lock lock(lock_);
    changed_.wait(lock, [this] { return !busy_; });
    task_ = std::move(task);
    busy_ = true;
  }
  changed_.notify_all();
}

void AudioThread::wait() {
  std::unique_lock lock(lock_);
  changed_.wait(lock, [this] { return !busy_; });
}

void AudioThread::loop() {
  std::unique_lock lock(lock_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || quit_; });
    if (busy_) {
      lock.unlock();
      task_();
      lock.lock();
      // Dropped before busy_ clears, so the worker's copy of the captures is gone when wait()
      // returns.
      task_ = nullptr;
      busy_ = false;
      changed_.notify_all();
    } else if (quit_) {
      return;
    }
  }
}

}  // namespace clap_test
