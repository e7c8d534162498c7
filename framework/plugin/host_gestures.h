// The editor's GestureSink for any format's host: an edit changes the parameter's own value at
// once, so the next editor frame and the next audio block see it, and queues the matching event
// for the host, in the framework's host value domain. Each front hands the queue to its host in
// its own way: the CLAP front from the next process or params.flush, the VST3 front as
// IComponentHandler calls on the host's UI thread. [gui]
#pragma once

#include "framework/editor/editor_delegate.h"
#include "framework/params/param_set.h"
#include "framework/sync/gesture_queue.h"

namespace fw {

class HostGestures final : public GestureSink {
 public:
  HostGestures(const ParamSet& params, GestureQueue& queue) : params_(params), queue_(queue) {}

  void begin(const Param& param) override;
  void set(const Param& param, double normalized) override;
  void end(const Param& param) override;

  // Whether events were queued since the last call.
  bool take_queued();

 private:
  void push(GestureEvent::Kind kind, const Param& param, double value);

  const ParamSet& params_;
  GestureQueue& queue_;
  bool queued_ = false;
};

}  // namespace fw
