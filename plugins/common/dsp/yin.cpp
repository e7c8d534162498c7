#include "common/dsp/yin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/dsp/front_end.h"
#include "common/dsp/simd.h"

namespace dsp {
namespace {

using simd::F4;
using simd::F8;
constexpr std::size_t kAccumulators = 8;  // independent sums keep the adder busy

// out[k] = Σ_{i<w} (x[i] − x[i + first + k])² for the A · lanes(V) lags from `first`. Each lag
// keeps its own accumulator lane and adds in increasing i, exactly as the plain loop does, and
// the square is rounded before the addition (never fused), so every width gives the same bits.
// With kFlip the difference is taken the other way round, x[i + τ] − x[i]: the same square, bit
// for bit (subtraction rounds symmetrically), and with two-operand SSE2 it needs no copy of x[i]
// per vector, one instruction in five.
template <class V, std::size_t A, bool kFlip>
[[gnu::always_inline]] inline void difference_block(const float* x, std::size_t w,
                                                    std::size_t first, float* out) {
  constexpr std::size_t kLanes = sizeof(V) / sizeof(float);
  V acc[A] = {};
  for (std::size_t i = 0; i < w; ++i) {
    const V xi = x[i] - V{};  // x − 0 is x, −0 included: a broadcast
    const float* y = x + i + first;
    for (std::size_t v = 0; v < A; ++v) {
      V yv;
      std::memcpy(&yv, y + kLanes * v, sizeof yv);
      const V e = kFlip ? yv - xi : xi - yv;
      const V square = e * e;
      acc[v] += square;
    }
  }
  std::memcpy(out, acc, sizeof acc);
}

// The last `count` (1 … 8 · lanes(V)) lags up to max_lag in as few vectors of V as hold them,
// ending exactly at max_lag and overlapping the lags before (computed again to the same values).
template <class V, bool kFlip, std::size_t A = kAccumulators>
[[gnu::always_inline]] inline void difference_tail(const float* x, std::size_t w, std::size_t count,
                                                   std::size_t max_lag, float* d) {
  constexpr std::size_t kLanes = sizeof(V) / sizeof(float);
  if constexpr (A > 1) {
    if (count <= (A - 1) * kLanes) return difference_tail<V, kFlip, A - 1>(x, w, count, max_lag, d);
  }
  float tail[A * kLanes];
  const std::size_t tail_first = max_lag - A * kLanes + 1;
  difference_block<V, A, kFlip>(x, w, tail_first, tail);
  std::copy(tail + (A * kLanes - count), tail + A * kLanes, d + max_lag - count + 1);
}

// Whole blocks of V from `first`, then the lags after them in narrower vectors, down to as few
// vectors of F4 as end exactly at max_lag. Needs max_lag ≥ 32, so that the tail starts at a lag.
template <class V, bool kFlip>
[[gnu::always_inline]] inline void difference_blocks(const float* x, std::size_t w,
                                                     std::size_t first, std::size_t max_lag,
                                                     float* d) {
  constexpr std::size_t kBlock = kAccumulators * sizeof(V) / sizeof(float);
  for (; first + kBlock - 1 <= max_lag; first += kBlock)
    difference_block<V, kAccumulators, kFlip>(x, w, first, d + first);
  if (first > max_lag) return;
  if constexpr (sizeof(V) == sizeof(F8)) {
    difference_blocks<F4, kFlip>(x, w, first, max_lag, d);
  } else {
    difference_tail<V, kFlip>(x, w, max_lag - first + 1, max_lag, d);
  }
}

void plain_difference(const float* x, std::size_t w, std::size_t max_lag, float* d) {
  for (std::size_t tau = 1; tau <= max_lag; ++tau) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < w; ++i) {
      const float e = x[i] - x[i + tau];
      sum += e * e;
    }
    d[tau] = sum;
  }
}

// Below one block of F4 the plain loop; the blocks then need at least 32 lags.
void difference_default(const float* x, std::size_t w, std::size_t max_lag, float* d) {
  if (max_lag < kAccumulators * 4) return plain_difference(x, w, max_lag, d);
  difference_blocks<F4, true>(x, w, 1, max_lag, d);
}

DSP_TARGET_AVX2 void difference_avx2(const float* x, std::size_t w, std::size_t max_lag, float* d) {
  if (max_lag < kAccumulators * 4) return plain_difference(x, w, max_lag, d);
  difference_blocks<F8, false>(x, w, 1, max_lag, d);
}

}  // namespace

void yin_difference(const float* x, std::size_t w, std::size_t max_lag, float* d, Isa isa) {
  // 16 lanes were measured no faster than 8 here, also with aligned loads and lane shifts in
  // place of the loads that cross cache lines: 512-bit arithmetic has two ports where 256-bit
  // has three. So AVX-512 processors run the AVX2 kernel.
  if (isa == Isa::Default) return difference_default(x, w, max_lag, d);
  difference_avx2(x, w, max_lag, d);
}

Yin::Yin(std::size_t lags, Isa isa) : d_(std::max<std::size_t>(lags, 4), 0.0f), isa_(isa) {}

void Yin::clear() {
  std::fill(d_.begin(), d_.end(), 0.0f);
}

std::optional<Detection> Yin::detect(std::span<const float> x, float rate, float min_hz,
                                     float max_hz) {
  const std::size_t n = x.size();
  const std::size_t lags = d_.size();

  // 1-3: the lag range and the integration length.
  const std::uint64_t longest = saturate_u64(std::ceil(rate / min_hz));
  const std::size_t tau_max = static_cast<std::size_t>(std::min<std::uint64_t>(longest, lags - 2));
  const std::size_t tau_min =
      static_cast<std::size_t>(std::max<std::uint64_t>(2, saturate_u64(std::floor(rate / max_hz))));
  if (tau_max <= tau_min + 2 || n < tau_max + 2) return std::nullopt;
  const std::size_t w = n - tau_max - 1;
  if (w < tau_max) return std::nullopt;

  // 4–7 in one pass after the difference: the sum of x² (4), the running sum of d (5) and the
  // searches (6, 7) go lag by lag, so the two chains of additions overlap instead of running one
  // after the other. Each sum still adds in increasing index. On silence d′ is left as computed.
  float* d = d_.data();
  yin_difference(x.data(), w, tau_max + 1, d, isa_);
  d[0] = 1.0f;
  float energy = 0.0f;
  float running = 0.0f;
  std::size_t below = 0;  // the first lag under the threshold, 0 for none
  std::size_t lowest = tau_min;
  float lowest_d = 0.0f;
  for (std::size_t k = 0; k < std::max(w, tau_max + 1); ++k) {
    if (k < w) energy += x[k] * x[k];
    const std::size_t tau = k + 1;
    if (tau > tau_max + 1) continue;
    running += d[tau];
    const float normalised = running > 0.0f ? d[tau] * static_cast<float>(tau) / running : 1.0f;
    d[tau] = normalised;
    if (tau < tau_min || tau >= tau_max) continue;
    if (below == 0 && normalised < threshold_) below = tau;
    if (tau == tau_min || normalised < lowest_d) {
      lowest = tau;
      lowest_d = normalised;
    }
  }
  if (static_cast<float>(w) * 1e-9f > energy) return std::nullopt;

  // 6: the first lag under the threshold, followed down its dip.
  std::size_t tau = below;
  if (below != 0) {
    while (tau + 1 < tau_max && d[tau + 1] < d[tau]) ++tau;
  } else {
    // 7: else the lowest d′ (the lowest lag among equals), if it is not above the fallback.
    tau = lowest;
    if (d[tau] > kFallback) return std::nullopt;
  }

  // 8-9: parabolic refinement.
  const float a = d[tau - 1];
  const float b = d[tau];
  const float c = d[tau + 1];
  const float den = a - 2.0f * b + c;
  float shift = 0.0f;
  if (std::fabs(den) > 1e-12f) shift = std::clamp((a - c) * 0.5f / den, -1.0f, 1.0f);
  return Detection{rate / (static_cast<float>(tau) + shift), std::clamp(1.0f - b, 0.0f, 1.0f)};
}

}  // namespace dsp
