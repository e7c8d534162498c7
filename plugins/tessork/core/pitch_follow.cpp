/*
 * Converts note decisions into the band pitch, and that into crossover edges, filters and a window
 * length. Decisions only store a target and a jump flag; `upkeep` consumes them once per frame and
 * calls `recompute`, which skips whatever would come out the same.
 */
#include "tessork/core/pitch_follow.h"

#include <algorithm>
#include <cmath>

#include "common/dsp/pitch.h"
#include "tessork/core/one_pole.h"

namespace tessork {

void PitchTarget::retune(float note, bool glide) {
  if (snap_) note = static_cast<float>(dsp::round_to_int(note));
  target_ = dsp::note_to_hz(note);
  // The flag is only ever set here, so a slide arriving in the same frame cannot cancel an earlier
  // jump.
  if (!glide) jump_ = true;
}

void PitchTarget::bend(float note) {
  if (snap_) return;
  target_ = dsp::note_to_hz(note);
}

PitchFollow::PitchFollow(float sample_rate, std::uint32_t window_capacity)
    : sample_rate_(sample_rate),
      window_capacity_(window_capacity),
      kb_(one_pole_coefficient(2.0, sample_rate)) {}

void PitchFollow::reset() {
  gliding_ = false;
  countdown_ = 0;
}

void PitchFollow::glide_step() {
  const float followed = target_.followed_;
  band_ += (followed - band_) * kb_;
  if (0.001f * followed > std::fabs(followed - band_)) {
    band_ = followed;
    gliding_ = false;
  }
}

bool PitchFollow::upkeep() {
  const bool jump = target_.jump_;
  target_.jump_ = false;
  bool recompute_now = countdown_ == 0;

  // A first note that arrives as a slide has no pitch to slide from, so it counts as a jump.
  if (jump || (target_.followed_ == 0.0f && target_.target_ > 0.0f)) {
    target_.followed_ = target_.target_;
    // Read before `band_` is assigned below, which would hide that this is the first pitch.
    const bool first_pitch = band_ == 0.0f;
    if (band_ == 0.0f && !gliding_) {
      band_ = target_.followed_;
    } else {
      gliding_ = true;
      glide_step();
    }
    recompute_now = recompute_now || first_pitch;
  } else {
    target_.followed_ += (target_.target_ - target_.followed_) * ks_;
    if (gliding_) {
      glide_step();
    } else {
      band_ = target_.followed_;
    }
  }

  if (recompute_now) {
    recompute();
    // Fifteen frames count down to 0 and the next recomputes, a period of 16. The decrement is
    // reached only with a nonzero count, so it cannot wrap.
    countdown_ = 15;
  } else {
    --countdown_;
  }
  return recompute_now;
}

void PitchFollow::recompute() {
  const float f0 = band_ > 0.0f ? band_ : kDefaultPitchHz;
  // A steady pitch recomputes every 16 frames to the same results.
  if (f0 == computed_hz_ && edges_ == computed_edges_) return;
  computed_hz_ = f0;
  computed_edges_ = edges_;
  const float upper = 0.45f * sample_rate_;
  const std::array<std::uint32_t, 3> harmonics = {edges_.l, edges_.m, edges_.h};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto n = static_cast<float>(harmonics[i]);
    // For n = 4 at 110 Hz the edge is √20 · 110 ≈ 492 Hz, between the harmonics at 440 and 550 Hz.
    edge_hz_[i] = std::min(upper, std::max(10.0f, std::sqrt(n * (n + 1.0f)) * f0));
  }

  // One period of the band pitch, and never more than the buffers hold (the period of 30 Hz).
  const float period = std::round(sample_rate_ / f0);
  // The cap at 4e9 keeps the conversion within 32 bits. At 48000 Hz, 110 Hz gives a window of 436
  // frames.
  const auto w = period > 0.0f ? static_cast<std::uint32_t>(std::min(period, 4.0e9f)) : 0u;
  window_length_ = w == 0 ? 1 : std::min(w, window_capacity_ - 1);

  // A steady note recomputes the same edges every 16 frames: only new edges need new filters.
  if (edge_hz_ == designed_hz_) return;
  designed_hz_ = edge_hz_;
  ++designs_;
  const float fs = sample_rate_;
  const float q = kButterworthQ;
  // The order must match the members of CrossoverCoefficients; all are of one type, so a swap
  // would still compile.
  coefficients_ = {
      dsp::Svf::lowpass(fs, edge_hz_[0], q),  dsp::Svf::highpass(fs, edge_hz_[0], q),
      dsp::Svf::lowpass(fs, edge_hz_[1], q),  dsp::Svf::highpass(fs, edge_hz_[1], q),
      dsp::Svf::allpass(fs, edge_hz_[1], q),  dsp::Svf::lowpass(fs, edge_hz_[2], q),
      dsp::Svf::highpass(fs, edge_hz_[2], q), dsp::Svf::allpass(fs, edge_hz_[2], q),
  };
}

}  // namespace tessork
