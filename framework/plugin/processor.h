// The seam between the framework and a product: what a plug-in implements so the framework can
// answer the host for it, whatever the plug-in format. Each format's front owns its details
// (threads, lifecycle, events, buffers, streams); a Processor sees channel buffers processed in
// place, note events in time order and plain calls.
//
// The framework serialises initialize, reset and process on one lock, runs reset and process
// with flush-to-zero on, and never calls process before a successful initialize.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "framework/editor/editor_delegate.h"
#include "framework/params/param_set.h"
#include "framework/state/state_codec.h"

namespace fw {

// What an activation fixes.
struct AudioSetup {
  double sample_rate = 48000.0;
  std::uint32_t min_frames = 1;
  std::uint32_t max_frames = 4096;
  std::uint32_t config = 0;    // index into ProductInfo::configs
  std::uint32_t channels = 2;  // of the main input and output
};

enum class NoteKind : std::uint8_t { On, Off, Choke };

// One note event of either dialect, as the processor sees it.
struct NoteEvent {
  std::uint32_t offset = 0;  // sample within the call's frames
  NoteKind kind = NoteKind::On;
  std::uint8_t key = 0;   // 0..127
  float velocity = 0.0f;  // 0..1; a MIDI note on with velocity 0 arrives as On with 0
};

enum class ProcessStatus : std::uint8_t {
  Normal,     // the host may stop calling while the input is silent
  KeepAlive,  // keep calling even on silent input; the tail becomes infinite
};

class Processor {
 public:
  virtual ~Processor() = default;

  // [main] The parameters; the set and the parameters it refers to live as long as the processor.
  virtual const ParamSet& params() const = 0;
  // [main] False when the processor cannot run with this setup; it must then keep what it had.
  virtual bool initialize(const AudioSetup& setup) = 0;
  // [audio, or main after a state load] Clear signal state.
  virtual void reset() = 0;
  // [audio] `channels` hold the input and receive the output, `frames` samples each. Must not
  // allocate, lock or wait.
  virtual ProcessStatus process(std::span<float* const> channels, std::uint32_t frames,
                                std::span<const NoteEvent> notes) = 0;
  // [main] Latency in samples of the last successful initialize.
  virtual std::uint32_t latency() const = 0;
  // [main, possibly while the audio thread processes] Persisted texts that are not parameters;
  // load ignores keys it does not know.
  virtual Fields save_fields() const = 0;
  virtual void load_fields(const Fields& fields) = 0;
  // [main] The editor of this instance, asked for once when the instance is created; null for a
  // processor without one. It lives as long as the instance, across window openings.
  virtual std::shared_ptr<EditorDelegate> editor() { return nullptr; }
};

}  // namespace fw
