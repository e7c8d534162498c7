// The whole effect, one sample frame at a time.
//
// The detector hears each input frame at once while the audio that is split and compressed is
// the same input delayed by the tracker's latency d, so every note decision lands in step with
// the sound it belongs to:
//
//   in ─┬─ mono sum ─ Tracker ─ retune/bend ─ PitchFollow ─ edges, windows
//       └─ delay d ─ dry ─ crossover ─ band dynamics ─ wet · output ─┬─ out
//                      └──────────────── bypass crossfade ───────────┘
//
// Everything is sized at construction; apply, process, reset, notes and telemetry never
// allocate, lock or fail. The instruction set of the hot loops (dsp/isa.h) is chosen at
// construction too: the one named by the environment variable TESSORK_SIMD (default, avx2,
// avx512) when the processor runs it, else the widest it runs. Non-finite input samples are read as
// silence and magnitudes are limited, so no input can leave a state non-finite. [built on the main
// thread, then audio only]
#pragma once

#include <cstdint>
#include <vector>

#include "common/dsp/isa.h"
#include "common/dsp/status.h"
#include "common/dsp/tracker.h"
#include "tessork/core/band_path.h"
#include "tessork/core/block_delay.h"
#include "tessork/core/pitch_follow.h"
#include "tessork/core/settings.h"
#include "tessork/core/telemetry.h"

namespace tessork {

struct Frame {
  float left = 0.0f;
  float right = 0.0f;
};

class Engine {
 public:
  static constexpr float kMinSampleRate = 8000.0f;
  static constexpr float kMaxSampleRate = 768000.0f;
  // +80 dBFS: far beyond any real signal, yet squares and window sums stay finite in float.
  static constexpr float kInputLimit = 10000.0f;

  // "unsupported sample rate" (checked first) or "unsupported channel count". Reads
  // TESSORK_SIMD: call on the main thread.
  static dsp::Result<Engine> create(float sample_rate, std::uint32_t channels);
  // The same with the instruction set given; one the processor lacks gives way to the widest it
  // runs.
  static dsp::Result<Engine> create(float sample_rate, std::uint32_t channels, dsp::Isa isa);

  // Validates and takes a settings record; a rejected record changes nothing.
  dsp::Status apply(const Settings& settings);
  Frame process(Frame in);
  // The same, frame after frame, for a run of frames with no note event inside; the result is
  // bit-identical to calling process on each frame. `right` and `out_right` are null for mono.
  // In place is fine (`out_left` may be `left`).
  void process(const float* left, const float* right, float* out_left, float* out_right,
               std::size_t frames);
  void reset();
  void note_on(std::uint8_t note) { tracker_.note_on(note); }
  void note_off(std::uint8_t note) { tracker_.note_off(note); }

  Telemetry telemetry() const;
  std::uint32_t latency() const { return latency_; }
  std::uint32_t channels() const { return stereo_ ? 2u : 1u; }
  dsp::Isa isa() const { return bands_.isa(); }

 private:
  // The tracker's decisions reach the pitch follower through this sink.
  class Sink final : public dsp::PitchSink {
   public:
    explicit Sink(PitchTarget& target) : target_(target) {}
    void retune(float note, bool glide) override { target_.retune(note, glide); }
    void bend(float note) override { target_.bend(note); }

   private:
    PitchTarget& target_;
  };

  struct Smoothed {
    std::array<float, 4> gains{1.0f, 1.0f, 1.0f, 1.0f};  // linear
    float depth = 0.0f;                                  // fraction
    float drive = 0.0f;                                  // dB
    float output = 1.0f;                                 // linear
    float bypass = 0.0f;                                 // 0 … 1
  };

  // What the output mix needs of each frame of a run, beside the band path's BandRun.
  struct Mix {
    std::array<float, BandRun::kMaxFrames> bypass;
    std::array<float, BandRun::kMaxFrames> output;
  };

  Engine(float sample_rate, bool stereo, dsp::Isa isa);
  static Smoothed targets_of(const Settings& settings);
  // Whether `a` and `b` give the same targets_of, bit for bit.
  static bool same_targets(const Settings& a, const Settings& b);
  void smooth_parameters();
  void take_coefficients();
  // The serial front of one safe frame (detection, pitch following, parameter smoothing),
  // written to frame `at` of the run. Returns true when the pitch follower gave new
  // coefficients or a new window length at this frame.
  bool run_front(float left, float right, BandRun& run, Mix& mix, std::size_t at);
  void run_bands(BandRun& run, const Mix& mix, std::size_t count, float* out_left,
                 float* out_right);

  float sample_rate_;
  bool stereo_;
  dsp::Tracker tracker_;
  std::uint32_t latency_;
  BlockDelay delay_;
  PitchFollow follow_;
  BandPath bands_;
  std::uint32_t designs_taken_ = 0;  // the follower's design count when coefficients were taken
  std::uint32_t window_taken_ = 0;
  Smoothed smoothed_{};
  Smoothed targets_{};    // of the stored settings, so no frame recomputes a power of ten
  bool settled_ = false;  // smoothed_ has reached targets_: smoothing would change nothing
  float parameter_coefficient_;
  Settings settings_{};
  bool first_ = true;
};

}  // namespace tessork
