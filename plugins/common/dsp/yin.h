// The YIN period detector: cumulative mean normalised difference, an absolute threshold with
// dip following, a fallback to the global minimum, and parabolic refinement.
//
// Over samples x[0 … n−1] at rate r, lags from τmin = max(2, floor(r / fmax)) up to
// τmax − 1 with τmax = min(ceil(r / fmin), L − 2), integration length W = n − τmax − 1:
//   d(τ)  = Σ_{i<W} (x[i] − x[i+τ])²           for τ = 1 … τmax + 1
//   d′(τ) = d(τ) · τ / Σ_{k≤τ} d(k)            (1 when that sum is 0), d′(0) = 1
// The first lag with d′ < 0.15, followed down its dip, or else the lowest d′ if it is at most
// 0.35; refined by a parabola through its neighbours (shift limited to ±1).
//
// The difference function is the hot spot: (τmax + 1) · W products per call. It is computed
// lag-parallel, 8 vectors of lags at a time (4 lanes, or 8 with AVX2 and AVX-512), each d(τ)
// still summed in increasing i in single precision with the square rounded before the addition,
// so every instruction set gives bits identical to the plain loop over τ and i.
// [audio thread; the buffer is allocated at construction, detect allocates nothing]
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "common/dsp/isa.h"

namespace dsp {

struct Detection {
  float frequency = 0.0f;   // Hz
  float confidence = 0.0f;  // 0 … 1 (1 − d′ at the chosen lag); NaN for non-finite input
};

class Yin {
 public:
  static constexpr float kThreshold = 0.15f;
  static constexpr float kFallback = 0.35f;

  // `lags` is L, the entries of the difference buffer d′ (the tracker passes T + 4).
  explicit Yin(std::size_t lags, Isa isa = Isa::Default);

  // A period of x at `rate` between 1 / `min_hz` and 1 / `max_hz`, or nothing.
  std::optional<Detection> detect(std::span<const float> x, float rate, float min_hz, float max_hz);

  // d′ as left by the last detect (entries 0 … τmax + 1 are meaningful).
  std::span<const float> differences() const { return d_; }
  float threshold() const { return threshold_; }
  void clear();

 private:
  std::vector<float> d_;
  float threshold_ = kThreshold;
  Isa isa_;
};

// d[τ] = Σ_{i<w} (x[i] − x[i+τ])² for τ = 1 … max_lag, each summed in increasing i in float.
// Reads x[0 … w − 1 + max_lag]; writes d[1 … max_lag]. The vectorised kernel of Yin::detect,
// exposed for the tests and the benchmark; `isa` must be supported by the processor.
void yin_difference(const float* x, std::size_t w, std::size_t max_lag, float* d,
                    Isa isa = Isa::Default);

}  // namespace dsp
