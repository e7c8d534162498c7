// A product's processor behind any format's front: its lifecycle under one lock, the latency of
// its last successful initialize, and its saved state. What every front needs of the processor
// is done here once; a front adds only its format's calls and checks.
//
// Threads: the main thread initialises, saves and loads; the audio thread processes and resets.
// The audio thread never waits: while a state load holds the lock, try_run refuses and the front
// passes the block through unprocessed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "framework/plugin/fpu_guard.h"
#include "framework/plugin/processor.h"
#include "framework/state/state_stream.h"

namespace fw {

enum class Outcome : std::uint8_t {
  Failed,
  Done,
  LatencyChanged,  // done, and the latency differs from the one reported before
};

class ProcessorHost {
 public:
  explicit ProcessorHost(std::unique_ptr<Processor> processor);
  ProcessorHost(const ProcessorHost&) = delete;
  ProcessorHost& operator=(const ProcessorHost&) = delete;

  // [any] The processor's parameters, for its whole life.
  const ParamSet& params() const { return params_; }
  // [main] The processor's editor, null for none; asked for once, at construction.
  const std::shared_ptr<EditorDelegate>& editor() const { return editor_; }

  // [main] Failed when the processor refuses `setup` or cannot allocate for it; it then keeps
  // what it had.
  Outcome initialize(const AudioSetup& setup);
  // [any] The setup and latency of the last successful initialize.
  const AudioSetup& setup() const { return setup_; }
  std::uint32_t latency() const { return latency_.load(); }

  // [audio, or main] Clears signal state, unless a state load holds the processor (it resets
  // afterwards anyway).
  void reset();
  // [audio] Calls run(processor) under the lock; false, without calling, while a load holds it.
  template <typename Run>
  bool try_run(Run&& run);

  // [main] The saved-state bytes.
  bool save(StateWriter& stream, std::string_view version) const;
  // [main] All or nothing: a stream that fails or holds no valid state changes nothing. With
  // `rebuild` (the front is active) the processor is initialised again for its setup and reset.
  Outcome load(StateReader& stream, bool rebuild);
  // [main] Whether the stream holds a state load would take; changes nothing.
  bool check(StateReader& stream) const;

 private:
  std::unique_ptr<Processor> processor_;
  const ParamSet& params_;
  std::shared_ptr<EditorDelegate> editor_;
  std::mutex lock_;
  AudioSetup setup_;
  std::atomic<std::uint32_t> latency_{0};
};

template <typename Run>
bool ProcessorHost::try_run(Run&& run) {
  if (!lock_.try_lock()) return false;
  const std::lock_guard lock(lock_, std::adopt_lock);
  run(*processor_);
  return true;
}

}  // namespace fw
