// The crossover of crossover.h with each channel's 15 stages in 16 lanes, skewed in time so that
// a frame needs one tick of every lane: 4 vectors of 4 lanes, 2 of 8 or 1 of 16 per channel, where
// a layout by depth in the tree needs 9 four-lane or 6 eight-lane steps for a stereo frame and as
// many for a mono one. With four lanes a stereo frame takes 8 ticks instead of 9 and no shuffles
// between them: about 5 ns a frame less.
//
// The lanes follow the tree along chains, so that most stages take the output of the same lane
// one vector before:
//
//   lane  0–3: LP1 HP1 HP2 HP3   (inputs x, x, HP1², HP2²)
//   lane  4–7: LP1 HP1 HP2 HP3   (lanes 0–3: lo, hi, top, band 4)
//   lane 8–11: AP2 LP2 LP3 AP3   (lanes 4–6 and LP2² hi in lane 13: band 2 in lane 11)
//   lane 12–15: AP3 LP2 LP3 AP3  (lanes 8–11: band 1, LP2² hi, band 3; the last repeats AP3)
//
// Every lane reads its input from the outputs of the step before, so each runs its stage on frame
// t − δ at step t, δ being its depth in this chain (kDelay). Where a channel fills only one or two
// vectors, a step would wait for the last one's tick (about 27 cycles from input to output): there
// a lane reads the outputs of two steps before, every δ doubles and two steps overlap. A run fills
// the pipeline first and drains it at the end, with the lanes outside their frames keeping their
// state, so no frame waits for the next run and every stage sees its frames in order with the
// coefficients of its run: the bands are bit-identical to one stage at a time.
//
// A stereo engine keeps the lanes of both channels side by side, four at a time ([0–3 L, 0–3 R,
// 4–7 L, …]); a mono one runs the left channel's lanes only. Only functions compiled for V's
// width may call split. [audio thread]
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/dsp/simd.h"
#include "common/dsp/svf.h"
#include "tessork/core/crossover.h"
#include "tessork/core/pitch_follow.h"

namespace tessork {

class SkewCrossover {
 public:
  static constexpr std::size_t kMaxFrames = 64;

  void set_coefficients(const CrossoverCoefficients& c) {
    const std::array<const dsp::Svf*, kLanes> stages = {
        &c.lp1, &c.hp1, &c.hp2, &c.hp3, &c.lp1, &c.hp1, &c.hp2, &c.hp3,
        &c.ap2, &c.lp2, &c.lp3, &c.ap3, &c.ap3, &c.lp2, &c.lp3, &c.ap3};
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      const dsp::Svf& f = *stages[lane];
      const std::array<float, kCoefficients> values = {f.a1, f.a2, f.a3, f.m0, f.m1, f.m2};
      for (std::size_t k = 0; k < kCoefficients; ++k) {
        mono_[k][lane] = values[k];
        for (std::size_t channel = 0; channel < 2; ++channel)
          stereo_[k][stereo_index(lane, channel)] = values[k];
      }
    }
  }
  void reset() { state_ = {}; }

  // The bands of `frames` frames, in chunks of at most kMaxFrames; `right` null for mono, which
  // writes the left bands only.
  template <class V>
  [[gnu::always_inline]] void split(const float* left, const float* right, std::size_t frames,
                                    StereoBands* out) {
    for (std::size_t first = 0; first < frames; first += kMaxFrames) {
      const std::size_t n = std::min(kMaxFrames, frames - first);
      if (right != nullptr) {
        chunk<V, 2>(left + first, right + first, n, out + first);
      } else {
        chunk<V, 1>(left + first, nullptr, n, out + first);
      }
    }
  }

 private:
  static constexpr std::size_t kLanes = 16;  // per channel
  static constexpr std::size_t kCoefficients = 6;
  static constexpr std::size_t kDepth = 5;  // the largest δ, in steps of the spread
  static constexpr std::array<int, kLanes> kDelay = {0, 0, 2, 4, 1, 1, 3, 5,
                                                     2, 2, 4, 4, 3, 3, 5, 5};
  // Where each band leaves: its lane, and δ.
  static constexpr std::array<std::size_t, 4> kBandLane = {12, 11, 14, 7};
  static constexpr std::array<std::size_t, 4> kBandDelay = {3, 4, 5, 5};

  // Lane of a channel in the stereo layout: groups of four, left then right.
  static constexpr std::size_t stereo_index(std::size_t lane, std::size_t channel) {
    return (lane / 4) * 8 + channel * 4 + lane % 4;
  }

  // Vector k of a C-channel layout, loaded from or stored to the stereo arrays: the mono layout
  // is the left channel's groups.
  template <class V, int C>
  [[gnu::always_inline]] static void load(const float* stereo, std::size_t k, V& v) {
    constexpr std::size_t kWidth = sizeof(V) / sizeof(float);
    if constexpr (C == 2) {
      std::memcpy(&v, stereo + k * kWidth, sizeof v);
    } else {
      float lanes[kWidth];
      for (std::size_t g = 0; g < kWidth / 4; ++g)
        std::memcpy(lanes + 4 * g, stereo + 8 * (k * kWidth / 4 + g), 4 * sizeof(float));
      std::memcpy(&v, lanes, sizeof v);
    }
  }
  template <class V, int C>
  [[gnu::always_inline]] static void store(float* stereo, std::size_t k, const V& v) {
    constexpr std::size_t kWidth = sizeof(V) / sizeof(float);
    if constexpr (C == 2) {
      std::memcpy(stereo + k * kWidth, &v, sizeof v);
    } else {
      float lanes[kWidth];
      std::memcpy(lanes, &v, sizeof v);
      for (std::size_t g = 0; g < kWidth / 4; ++g)
        std::memcpy(stereo + 8 * (k * kWidth / 4 + g), lanes + 4 * g, 4 * sizeof(float));
    }
  }

  // The inputs of every lane from the outputs p of the step before and the new samples: the
  // tree's edges, for each layout.
  template <class V, int C, std::size_t K>
  [[gnu::always_inline]] static void inputs(const V (&p)[K], float l, float r, V (&in)[K]) {
    constexpr std::size_t kWidth = sizeof(V) / sizeof(float);
    if constexpr (kWidth == 4) {
      using dsp::simd::F4;
#pragma GCC unroll 2
      for (std::size_t c = 0; c < static_cast<std::size_t>(C); ++c) {
        const F4 x{c == 0 ? l : r};
        in[c] = __builtin_shufflevector(x, p[C + c], 0, 0, 5, 6);
        in[C + c] = p[c];
        in[2 * C + c] = __builtin_shufflevector(p[C + c], p[3 * C + c], 0, 1, 2, 5);
        in[3 * C + c] = p[2 * C + c];
      }
    } else if constexpr (kWidth == 8 && C == 1) {
      const V x{l};
      in[0] = __builtin_shufflevector(p[0], x, 8, 8, 5, 6, 0, 1, 2, 3);
      in[1] = __builtin_shufflevector(p[0], p[1], 4, 5, 6, 13, 8, 9, 10, 11);
    } else if constexpr (kWidth == 8) {
      const V x{l, 0.0f, 0.0f, 0.0f, r};
      in[0] = __builtin_shufflevector(x, p[1], 0, 0, 9, 10, 4, 4, 13, 14);
      in[1] = p[0];
      in[2] = __builtin_shufflevector(p[1], p[3], 0, 1, 2, 9, 4, 5, 6, 13);
      in[3] = p[2];
    } else if constexpr (C == 1) {
      const V x{l};
      in[0] = __builtin_shufflevector(p[0], x, 16, 16, 5, 6, 0, 1, 2, 3, 4, 5, 6, 13, 8, 9, 10, 11);
    } else {
      const V x{l, r};
      in[0] =
          __builtin_shufflevector(p[0], x, 16, 16, 9, 10, 17, 17, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7);
      in[1] = __builtin_shufflevector(p[0], p[1], 8, 9, 10, 25, 12, 13, 14, 29, 16, 17, 18, 19, 20,
                                      21, 22, 23);
    }
  }

  template <class V, int C>
  [[gnu::always_inline]] void chunk(const float* left, const float* right, std::size_t n,
                                    StereoBands* out) {
    constexpr std::size_t kWidth = sizeof(V) / sizeof(float);
    constexpr std::size_t kAll = kLanes * C;
    constexpr std::size_t K = kAll / kWidth;
    // With one or two vectors a step is only as long as one tick's latency from the outputs it
    // reads (about 27 cycles against 16 for the state): a child then reads its parent's output
    // from two steps before, every δ doubles, and two steps are in flight at once.
    constexpr std::size_t S = K <= 2 ? 2 : 1;
    constexpr std::size_t kFill = S * kDepth;
    const auto& coefficients = coefficients_of<C>();
    V a1[K], a2[K], a3[K], m0[K], m1[K], m2[K], ic1[K], ic2[K];
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) {
      const std::size_t at = k * kWidth;
      std::memcpy(&a1[k], coefficients[0].data() + at, sizeof(V));
      std::memcpy(&a2[k], coefficients[1].data() + at, sizeof(V));
      std::memcpy(&a3[k], coefficients[2].data() + at, sizeof(V));
      std::memcpy(&m0[k], coefficients[3].data() + at, sizeof(V));
      std::memcpy(&m1[k], coefficients[4].data() + at, sizeof(V));
      std::memcpy(&m2[k], coefficients[5].data() + at, sizeof(V));
      load<V, C>(state_[0].data(), k, ic1[k]);
      load<V, C>(state_[1].data(), k, ic2[k]);
    }
    V p[S][K] = {};  // the outputs of the last S steps, the newest first
    alignas(64) float outputs[kMaxFrames + kFill][kAll];
    // Outside the steady middle some lanes are before or after their frames: they keep their
    // state. The middle needs no masks.
    std::size_t t = 0;
    for (; t < std::min(n, kFill); ++t) {
      step<true, V, C>(live<C, S>(t, n), left[t], C == 2 ? right[t] : 0.0f, a1, a2, a3, m0, m1, m2,
                       ic1, ic2, p, outputs[t]);
    }
    for (; t < n; ++t) {
      step<false, V, C>(nullptr, left[t], C == 2 ? right[t] : 0.0f, a1, a2, a3, m0, m1, m2, ic1,
                        ic2, p, outputs[t]);
    }
    for (; t < n + kFill; ++t) {
      step<true, V, C>(live<C, S>(t, n), 0.0f, 0.0f, a1, a2, a3, m0, m1, m2, ic1, ic2, p,
                       outputs[t]);
    }
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) {
      store<V, C>(state_[0].data(), k, ic1[k]);
      store<V, C>(state_[1].data(), k, ic2[k]);
    }
    for (std::size_t f = 0; f < n; ++f) {
      for (std::size_t c = 0; c < static_cast<std::size_t>(C); ++c)
        (c == 0 ? out[f].left : out[f].right) = gather<C, S>(outputs, f, c);
    }
  }

  // Lane-wise b = mask ? a : b in bit operations (GCC spells a 16-lane ?: out lane by lane), in
  // place: a wide vector may not be returned by value (fast_math.h).
  template <class I, class V>
  [[gnu::always_inline]] static void select(const I& mask, const V& a, V& b) {
    I bits_a, bits_b;
    std::memcpy(&bits_a, &a, sizeof a);
    std::memcpy(&bits_b, &b, sizeof b);
    const I bits = (bits_a & mask) | (bits_b & ~mask);
    std::memcpy(&b, &bits, sizeof b);
  }

  // One step: every lane ticks once on the inputs gathered from the outputs S steps before; the
  // outputs go to `record`, except those of vectors that hold no band.
  template <bool kEdge, class V, int C, std::size_t K, std::size_t S>
  [[gnu::always_inline]] static void step(const int* live, float l, float r, const V (&a1)[K],
                                          const V (&a2)[K], const V (&a3)[K], const V (&m0)[K],
                                          const V (&m1)[K], const V (&m2)[K], V (&ic1)[K],
                                          V (&ic2)[K], V (&p)[S][K], float* record) {
    using I = decltype(V{} < V{});
    constexpr std::size_t kWidth = sizeof(V) / sizeof(float);
    V in[K];
    inputs<V, C>(p[S - 1], l, r, in);
    for (std::size_t age = S - 1; age > 0; --age) {
#pragma GCC unroll 8
      for (std::size_t k = 0; k < K; ++k) p[age][k] = p[age - 1][k];
    }
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) {
      // dsp::SvfState::tick, lane by lane.
      const V x = in[k];
      const V s = x - ic2[k];
      const V band = a1[k] * ic1[k] + a2[k] * s;
      const V low = ic2[k] + a2[k] * ic1[k] + a3[k] * s;
      const V next1 = 2.0f * band - ic1[k];
      const V next2 = 2.0f * low - ic2[k];
      p[0][k] = m0[k] * x + m1[k] * band + m2[k] * low;
      if constexpr (kEdge) {
        I mask;
        std::memcpy(&mask, live + k * kWidth, sizeof mask);
        select(mask, next1, ic1[k]);
        select(mask, next2, ic2[k]);
      } else {
        ic1[k] = next1;
        ic2[k] = next2;
      }
      // The first group of four lanes of each channel holds no band.
      if ((k + 1) * kWidth > 4 * C) std::memcpy(record + k * kWidth, &p[0][k], sizeof(V));
    }
  }

  template <int C>
  [[gnu::always_inline]] const auto& coefficients_of() const {
    if constexpr (C == 2) {
      return stereo_;
    } else {
      return mono_;
    }
  }

  // The group of four lanes that holds band b of frame f of channel c, from the outputs recorded
  // at each step.
  template <int C, std::size_t S>
  [[gnu::always_inline]] static dsp::simd::F4 band_group(const float (*outputs)[kLanes * C],
                                                         std::size_t f, std::size_t c,
                                                         std::size_t b) {
    const std::size_t first = kBandLane[b] & ~std::size_t{3};
    const std::size_t at = C == 2 ? stereo_index(first, c) : first;
    dsp::simd::F4 v;
    std::memcpy(&v, outputs[f + S * kBandDelay[b]] + at, sizeof v);
    return v;
  }
  template <int C, std::size_t S>
  [[gnu::always_inline]] static dsp::simd::F4 gather(const float (*outputs)[kLanes * C],
                                                     std::size_t f, std::size_t c) {
    static_assert(kBandLane[0] % 4 == 0 && kBandLane[1] % 4 == 3 && kBandLane[2] % 4 == 2 &&
                  kBandLane[3] % 4 == 3);
    const dsp::simd::F4 low = __builtin_shufflevector(
        band_group<C, S>(outputs, f, c, 0), band_group<C, S>(outputs, f, c, 1), 0, 0, 7, 7);
    const dsp::simd::F4 high = __builtin_shufflevector(
        band_group<C, S>(outputs, f, c, 2), band_group<C, S>(outputs, f, c, 3), 2, 2, 7, 7);
    return __builtin_shufflevector(low, high, 0, 2, 4, 6);
  }

  // Which lanes tick at an edge step (−1) and which keep their state (0), by layout and spread:
  // row t < S · kDepth of the fill holds the lanes with S · δ ≤ t, row j of the drain (step n + j)
  // those with S · δ > j, and row S · kDepth of each every lane. A step of a run shorter than
  // S · kDepth may be in both.
  template <int C, std::size_t S>
  static constexpr auto kLive = [] {
    std::array<std::array<std::array<int, kLanes * C>, S * kDepth + 1>, 2> rows{};
    for (std::size_t row = 0; row <= S * kDepth; ++row) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        const auto delay = S * static_cast<std::size_t>(kDelay[lane]);
        for (std::size_t channel = 0; channel < static_cast<std::size_t>(C); ++channel) {
          const std::size_t at = C == 2 ? (lane / 4) * 8 + channel * 4 + lane % 4 : lane;
          rows[0][row][at] = delay <= row ? -1 : 0;
          rows[1][row][at] = delay > row || row == S * kDepth ? -1 : 0;
        }
      }
    }
    return rows;
  }();

  // The lanes that tick at step t of a run of n frames, in an array that lives until the step.
  template <int C, std::size_t S>
  [[gnu::always_inline]] const int* live(std::size_t t, std::size_t n) {
    const auto& fill = kLive<C, S>[0][std::min(t, S * kDepth)];
    const auto& drain = kLive<C, S>[1][t >= n ? t - n : S * kDepth];
    for (std::size_t i = 0; i < kLanes * C; ++i) live_[i] = fill[i] & drain[i];
    return live_.data();
  }

  alignas(64) std::array<std::array<float, kLanes>, kCoefficients> mono_{};
  alignas(64) std::array<std::array<float, 2 * kLanes>, kCoefficients> stereo_{};
  // ic1 and ic2 of every lane of both channels, in the stereo layout.
  alignas(64) std::array<std::array<float, 2 * kLanes>, 2> state_{};
  alignas(64) std::array<int, 2 * kLanes> live_{};
};

}  // namespace tessork
