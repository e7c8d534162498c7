#include <windows.h>

#include <map>
#include <utility>

#include "framework/vst3/ui_timer.h"

namespace fw::vst3_front {
namespace {

// A thread timer carries no pointer of ours, only its id: the ticks are found by it. Only the UI
// thread touches the map.
std::map<UINT_PTR, std::function<void()>>& ticks() {
  static std::map<UINT_PTR, std::function<void()>> by_id;
  return by_id;
}

void CALLBACK on_timer(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = ticks().find(id);
  if (found == ticks().end()) return;
  const std::function<void()> tick = found->second;  // a tick may stop its own timer
  tick();
}

class ThreadTimer final : public UiTimer {
 public:
  explicit ThreadTimer(UINT_PTR id) : id_(id) {}
  ~ThreadTimer() override {
    KillTimer(nullptr, id_);
    ticks().erase(id_);
  }

 private:
  UINT_PTR id_;
};

}  // namespace

std::unique_ptr<UiTimer> UiTimer::start(vst3::IPlugFrame*, std::function<void()> tick) {
  const UINT_PTR id = SetTimer(nullptr, 0, kPeriodMs, on_timer);
  if (id == 0) return nullptr;
  ticks()[id] = std::move(tick);
  return std::make_unique<ThreadTimer>(id);
}

}  // namespace fw::vst3_front
