// State-variable filter with trapezoidal integration (zero-delay feedback).
//
//   g  = tan(π · fc / fs), fc / fs limited to 1e-6 … 0.49
//   k  = 1 / max(q, 0.001)
//   a1 = 1 / (1 + g(g + k)),  a2 = g · a1,  a3 = g · a2
//
// One pair of integrators gives band-pass and low-pass at once; the kinds differ only in the
// output mix m0·x + m1·band + m2·low. With q = 1/√2 the low- and high-pass are Butterworth, and two
// in series make the 24 dB/oct Linkwitz–Riley slopes of a crossover. A coefficient record is
// plain data shared by any number of states; designing costs one tangent and one division and
// stays out of the per-sample path. [any thread; an SvfState belongs to the thread that ticks it]
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/dsp/portable_math.h"

namespace dsp {

struct Svf {
  float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;  // integrator gains
  float m0 = 1.0f, m1 = 0.0f, m2 = 0.0f;  // mix of input, band-pass and low-pass

  static Svf lowpass(float sample_rate, float hz, float q) {
    return design(sample_rate, hz, q, 0.0f, 0.0f, 1.0f);
  }
  static Svf highpass(float sample_rate, float hz, float q) {
    return design(sample_rate, hz, q, 1.0f, -1.0f, -1.0f);
  }
  static Svf allpass(float sample_rate, float hz, float q) {
    return design(sample_rate, hz, q, 1.0f, -2.0f, 0.0f);
  }

 private:
  // m1 is given as a multiple of k, since the high- and all-pass mixes scale with damping.
  static Svf design(float sample_rate, float hz, float q, float m0, float m1_per_k, float m2) {
    const float raw = hz / sample_rate;
    const float ratio = raw > 1e-6f ? std::min(raw, 0.49f) : 1e-6f;  // NaN lands on the floor
    const float g = portable::tan(std::numbers::pi_v<float> * ratio);
    const float k = 1.0f / std::max(q, 0.001f);
    Svf s;
    s.a1 = 1.0f / (1.0f + g * (g + k));
    s.a2 = g * s.a1;
    s.a3 = g * s.a2;
    s.m0 = m0;
    s.m1 = m1_per_k * k;
    s.m2 = m2;
    return s;
  }
};

struct SvfState {
  float ic1 = 0.0f, ic2 = 0.0f;

  float tick(const Svf& f, float x) {
    const float t = x - ic2;
    const float band = f.a1 * ic1 + f.a2 * t;
    const float low = ic2 + f.a2 * ic1 + f.a3 * t;
    ic1 = 2.0f * band - ic1;
    ic2 = 2.0f * low - ic2;
    return f.m0 * x + f.m1 * band + f.m2 * low;
  }

  void reset() { ic1 = ic2 = 0.0f; }
};

}  // namespace dsp
