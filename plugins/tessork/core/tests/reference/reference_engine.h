// The whole engine written plainly, one frame at a time, one band and one filter stage at a time,
// with the library's log10 and pow: the reference that the production engine (four-lane filters,
// polynomial logarithms, passes over runs of frames) must match within float rounding.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/dsp/tracker.h"
#include "tessork/core/engine.h"
#include "tessork/core/one_pole.h"
#include "tessork/core/pitch_follow.h"
#include "tessork/core/settings.h"
#include "tessork/core/tests/reference/reference_band_dynamics.h"
#include "tessork/core/tests/reference/reference_crossover.h"

namespace tessork::reference {

class Engine {
 public:
  Engine(float sample_rate, bool stereo)
      : fs_(sample_rate),
        stereo_(stereo),
        tracker_(sample_rate, dsp::kDefaultTrackerConfig),
        delay_(tracker_.latency() + 1),
        follow_(sample_rate, capacity(sample_rate)),
        dynamics_(sample_rate, capacity(sample_rate)),
        k_(one_pole_coefficient(10.0, sample_rate)) {
    apply(Settings{});
    // The apply() above has used up the first-call rule, so it is armed again for the caller's
    // first settings.
    first_ = true;
    follow_.recompute();
    dynamics_.set_window_length(follow_.window_length());
  }

  void apply(const Settings& s) {
    tracker_.configure(s.gate, s.source, s.pitch, s.smooth > 0.0f);
    follow_.set_smooth_coefficient(one_pole_coefficient(s.smooth / 3.0f, fs_));
    follow_.target().set_snap(s.snap);
    if (first_ || s.time != settings_.time) dynamics_.set_time(s.time);
    // This comparison and the one for the time need the old settings, so both must come before
    // settings_ is overwritten.
    if (s.edges() != settings_.edges()) follow_.request_recompute();
    follow_.set_edges(s.edges());
    const bool snap = first_;
    settings_ = s;
    first_ = false;
    // Only the first call sets the smoothed values directly; after later calls process() glides
    // them to the new settings.
    if (snap) {
      for (std::size_t b = 0; b < 4; ++b) gains_[b] = std::pow(10.0f, s.gains[b] / 20.0f);
      depth_ = s.depth / 100.0f;
      drive_ = s.drive;
      output_ = std::pow(10.0f, s.output / 20.0f);
      bypass_ = s.bypass ? 1.0f : 0.0f;
    }
  }

  void note_on(std::uint8_t n) { tracker_.note_on(n); }
  void note_off(std::uint8_t n) { tracker_.note_off(n); }

  Frame process(Frame in) {
    // The finite check comes first because clamp passes NaN through, and one NaN would stay in the
    // recursive filters for good.
    const float l = std::isfinite(in.left) ? std::clamp(in.left, -1e4f, 1e4f) : 0.0f;
    const float r = !stereo_                  ? 0.0f
                    : std::isfinite(in.right) ? std::clamp(in.right, -1e4f, 1e4f)
                                              : 0.0f;
    Sink sink{follow_.target()};
    // The tracker hears the undelayed input while the filters get the delayed frame, so the pitch
    // has the tracker's latency in hand. It must run before upkeep(), which moves the pitch toward
    // the target set here.
    tracker_.process(stereo_ ? (l + r) * 0.5f : l, sink);
    delay_[index_] = {l, r};
    index_ = (index_ + 1) % delay_.size();
    const Frame dry = delay_[index_];
    if (follow_.upkeep()) dynamics_.set_window_length(follow_.window_length());

    // Band and output gains glide as linear factors, the drive in decibels.
    for (std::size_t b = 0; b < 4; ++b)
      glide(gains_[b], std::pow(10.0f, settings_.gains[b] / 20.0f));
    glide(depth_, settings_.depth / 100.0f);
    glide(drive_, settings_.drive);
    glide(output_, std::pow(10.0f, settings_.output / 20.0f));
    glide(bypass_, settings_.bypass ? 1.0f : 0.0f);

    const auto bl = left_.split(follow_.coefficients(), dry.left);
    const auto br =
        stereo_ ? right_.split(follow_.coefficients(), dry.right) : std::array<float, 4>{};
    const auto wet = dynamics_.step(
        bl, br, stereo_,
        {drive_, depth_, gains_, settings_.upward / 100.0f, settings_.downward / 100.0f});
    // The output gain applies to the wet part only. At a mix of exactly 1 the wet part is
    // multiplied by 0, leaving the dry frame unscaled.
    return {dry.left * bypass_ + wet[0] * output_ * (1.0f - bypass_),
            stereo_ ? dry.right * bypass_ + wet[1] * output_ * (1.0f - bypass_) : 0.0f};
  }

  const BandDynamics& dynamics() const { return dynamics_; }
  float band_pitch() const { return follow_.band_pitch(); }

 private:
  // Holds only a reference to the follower's target and lives for a single process() call.
  struct Sink final : dsp::PitchSink {
    explicit Sink(PitchTarget& t) : target(t) {}
    void retune(float note, bool glide) override { target.retune(note, glide); }
    void bend(float note) override { target.bend(note); }
    PitchTarget& target;
  };

  // Room for one period of 30 Hz, rounded up, plus two: 1602 at 48000 Hz.
  static std::uint32_t capacity(float fs) {
    return static_cast<std::uint32_t>(std::ceil(fs / 30.0f)) + 2;
  }
  void glide(float& v, float target) const {
    v += (target - v) * k_;
    // Without this last step the value could stop just short of its target through rounding, and
    // the bypass mix might never be exactly 0 or 1.
    if (std::fabs(target - v) < 0.000001f) v = target;
  }

  float fs_;
  bool stereo_;
  dsp::Tracker tracker_;
  std::vector<Frame> delay_;
  std::size_t index_ = 0;
  PitchFollow follow_;
  CrossoverChannel left_, right_;
  BandDynamics dynamics_;
  std::array<float, 4> gains_{1.0f, 1.0f, 1.0f, 1.0f};
  float depth_ = 0.0f, drive_ = 0.0f, output_ = 1.0f, bypass_ = 0.0f;
  float k_;
  Settings settings_{};
  bool first_ = true;
};

}  // namespace tessork::reference
