// An editor window that lives on a GUI thread of its own, and the main thread's handle on it.
//
// Why a thread of our own: it works the same in every host, with or without timer and fd support,
// and the page's frames (and Mesa's software rendering) never stall the host's main thread. The
// thread has its own display connection and the only current GL context it touches, redraws at
// least every 40 ms while shown (sooner while the user interacts) and wakes at once for X input
// or a command. Every clap_plugin_gui call arrives on the host's main thread and is handed over
// here; what must reach the host from the GUI thread (a resize request from the grip) is passed
// back through `wake_main`, which asks the host for a main-thread callback.
// Every member: [main]. The callbacks run on the GUI thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/editor/editor_delegate.h"

namespace fw {

struct EditorCallbacks {
  std::function<void()> after_frame;  // after every drawn frame
  std::function<void()> wake_main;    // a resize request waits for take_resize_request
};

class EditorSession {
 public:
  EditorSession(EditorDelegate& delegate, GestureSink& gestures, EditorCallbacks callbacks);
  ~EditorSession();  // closes the window and joins the thread
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Starts the GUI thread, which opens the window inside `parent` (shown at once), drawn at
  // `scale` physical pixels per page unit. False, with no thread left behind, when the window
  // cannot be made; another parent may then be tried.
  bool open(unsigned long parent, float scale);
  bool is_open() const { return thread_.joinable(); }

  // Physical pixels.
  void resize(EditorSize size);
  // The window draws at `scale` and takes `size` (physical pixels) at once.
  void rescale(float scale, EditorSize size);
  void show();
  void hide();
  // The size the grip last asked for, in page units, once.
  std::optional<EditorSize> take_resize_request();

 private:
  struct Commands {
    std::optional<float> scale;
    std::optional<EditorSize> size;
    std::optional<bool> visible;
    bool stop = false;
  };
  enum class Opening { Pending, Opened, Failed };

  void run(unsigned long parent, float scale);
  void post(const std::function<void(Commands&)>& change);

  EditorDelegate& delegate_;
  GestureSink& gestures_;
  EditorCallbacks callbacks_;
  std::thread thread_;
  int wake_fd_ = -1;  // an eventfd the GUI thread polls beside the X connection

  std::mutex lock_;  // guards what follows; the audio thread never takes it
  std::condition_variable opened_;
  Opening opening_ = Opening::Pending;
  Commands commands_;
  std::optional<EditorSize> resize_request_;
};

}  // namespace fw
