// Pitch following: turns the tracker's note decisions into the band pitch B that places the
// crossover edges and the level windows.
//
// `retune` and `bend` set the target T; once per frame `upkeep` moves the followed pitch C toward
// T (at once on a jump, else with the Smooth coefficient ks) and the band pitch B toward C (at
// once, or with a 2 ms glide kb after a jump between two known pitches, which ends when B is
// within 0.1 % of C). Edges sit at √(n(n + 1)) · B, the geometric mean of the last harmonic of a
// band and the first of the next, limited to 10 Hz … 0.45 · fs; the level window spans one period
// of B. Coefficients are recomputed every 16 frames, at once for the first note and the frame
// after an edge change. T, C and B are never set back to 0: after the first note the bands stay
// on the last pitch through silence, resets and source changes. [audio thread]
#pragma once

#include <array>
#include <cstdint>

#include "common/dsp/svf.h"
#include "tessork/core/settings.h"

namespace tessork {

// The eight coefficient sets of the crossover: low/high-pass at f1, low/high/all-pass at f2 and f3.
struct CrossoverCoefficients {
  dsp::Svf lp1, hp1, lp2, hp2, ap2, lp3, hp3, ap3;
};

// The tracker's decisions, as the engine keeps them: target Hz T, followed Hz C and jump flag J.
class PitchTarget {
 public:
  // A new note, or a slide to a note when `glide` is set. With Snap the note is rounded first.
  void retune(float note, bool glide);
  // A fine change of the current note; ignored with Snap, so the pitch moves in whole semitones.
  void bend(float note);

  void set_snap(bool snap) { snap_ = snap; }
  float target_hz() const { return target_; }
  float followed_hz() const { return followed_; }

 private:
  friend class PitchFollow;
  float target_ = 0.0f;
  float followed_ = 0.0f;
  bool jump_ = false;
  bool snap_ = false;
};

class PitchFollow {
 public:
  static constexpr float kDefaultPitchHz = 55.0f;  // where the bands sit before any note
  static constexpr float kButterworthQ = 0.70710677f;

  // `window_capacity` is the length R of the level-window buffers; windows stay below it.
  PitchFollow(float sample_rate, std::uint32_t window_capacity);

  PitchTarget& target() { return target_; }
  const PitchTarget& target() const { return target_; }

  void set_smooth_coefficient(float ks) { ks_ = ks; }
  void set_edges(Edges edges) { edges_ = edges; }
  // The next frame recomputes (an edge change, a reset).
  void request_recompute() { countdown_ = 0; }
  // Host reset: ends a glide and recomputes at the next frame; the pitches stay.
  void reset();

  // Once per frame; returns true when the coefficients and window length were recomputed.
  bool upkeep();
  // Places the edges on B (or the default pitch before any note).
  void recompute();

  float band_pitch() const { return band_; }
  const std::array<float, 3>& edge_hz() const { return edge_hz_; }
  const CrossoverCoefficients& coefficients() const { return coefficients_; }
  // The level-window length that the band dynamics take into use next.
  std::uint32_t window_length() const { return window_length_; }
  // How many times the coefficients were designed: a recompute that kept the edges keeps it.
  std::uint32_t designs() const { return designs_; }

 private:
  void glide_step();

  PitchTarget target_;
  float sample_rate_;
  std::uint32_t window_capacity_;
  float ks_ = 1.0f;
  float kb_;
  Edges edges_{1, 4, 16};
  float band_ = 0.0f;
  bool gliding_ = false;
  std::uint32_t countdown_ = 0;
  std::array<float, 3> edge_hz_{};
  std::array<float, 3> designed_hz_{-1.0f, -1.0f,
                                    -1.0f};  // the edges `coefficients_` were made for
  CrossoverCoefficients coefficients_{};
  std::uint32_t window_length_ = 1;
  std::uint32_t designs_ = 0;
  float computed_hz_ = -1.0f;  // the pitch and edges of the last recompute
  Edges computed_edges_{0, 0, 0};
};

}  // namespace tessork
