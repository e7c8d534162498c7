/*
 * Begin, value and end edits all pass through push, which drops foreign parameters and raises the
 * flag that take_queued reads and clears.
 */
#include "framework/plugin/host_gestures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fw {

void HostGestures::push(GestureEvent::Kind kind, const Param& param, double value) {
  // Only parameters of this plug-in reach its host.
  Param* own = params_.find(param.hash());
  // Addresses are compared because another instance's parameter with the same id has the same
  // hash.
  if (own != &param) return;
  queue_.push({kind, param.hash(), value, own});
  queued_ = true;
}

void HostGestures::begin(const Param& param) {
  push(GestureEvent::Kind::Begin, param, 0.0);
}

void HostGestures::set(const Param& param, double normalized) {
  Param* own = params_.find(param.hash());
  // NaN would pass through std::clamp into the queue.
  if (own != &param || !std::isfinite(normalized)) return;
  const ParamInfo& info = param.info();
  double host = std::clamp(normalized, 0.0, 1.0) * info.host_max();
  // For a range of 2..6, 0.6 gives 2.4, sent as 2.
  if (info.stepped()) host = std::round(host);
  own->set_host_value(host);
  push(GestureEvent::Kind::Value, param, host);
}

void HostGestures::end(const Param& param) {
  push(GestureEvent::Kind::End, param, 0.0);
}

bool HostGestures::take_queued() {
  queue_.retry();
  // Stays true while events wait, even with the flag cleared.
  return std::exchange(queued_, false) || queue_.waiting() > 0;
}

}  // namespace fw
