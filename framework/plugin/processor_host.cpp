#include "framework/plugin/processor_host.h"

#include "framework/state/state_io.h"

namespace fw {

ProcessorHost::ProcessorHost(std::unique_ptr<Processor> processor)
    : processor_(std::move(processor)),
      params_(processor_->params()),
      editor_(processor_->editor()) {}

Outcome ProcessorHost::initialize(const AudioSetup& setup) {
  bool ok = false;
  try {
    const std::lock_guard lock(lock_);
    ok = processor_->initialize(setup);
  } catch (...) {  // a processor that cannot allocate its buffers fails the initialisation
    ok = false;
  }
  if (!ok) return Outcome::Failed;
  setup_ = setup;
  const std::uint32_t latency = processor_->latency();
  return latency != latency_.exchange(latency) ? Outcome::LatencyChanged : Outcome::Done;
}

void ProcessorHost::reset() {
  if (!lock_.try_lock()) return;
  const std::lock_guard lock(lock_, std::adopt_lock);
  const FpuGuard fpu;
  processor_->reset();
}

bool ProcessorHost::save(StateWriter& stream, std::string_view version) const {
  try {
    return save_state(stream, version, params_, processor_->save_fields());
  } catch (...) {  // out of memory: the host keeps its previous state
    return false;
  }
}

Outcome ProcessorHost::load(StateReader& stream, bool rebuild) {
  try {
    const auto fields = load_state(stream, params_);
    if (!fields) return Outcome::Failed;
    processor_->load_fields(*fields);
  } catch (...) {  // out of memory: the host is told the load failed
    return Outcome::Failed;
  }
  if (!rebuild) return Outcome::Done;
  std::uint32_t latency = 0;
  {
    const std::lock_guard lock(lock_);
    try {
      // A processor that refuses its setup now keeps its previous state, as after any failed
      // initialize; the values are loaded all the same.
      if (!processor_->initialize(setup_)) return Outcome::Done;
    } catch (...) {
      return Outcome::Done;
    }
    const FpuGuard fpu;
    processor_->reset();
    latency = processor_->latency();
  }
  return latency != latency_.exchange(latency) ? Outcome::LatencyChanged : Outcome::Done;
}

bool ProcessorHost::check(StateReader& stream) const {
  try {
    return check_state(stream, params_);
  } catch (...) {  // out of memory
    return false;
  }
}

}  // namespace fw
