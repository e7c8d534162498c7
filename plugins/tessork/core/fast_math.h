// log10 and powers of ten for the band levels and gains, on any number of lanes (4, 8 or 16
// floats), with a relative error within 1e-6 of the library functions over the ranges the engine
// uses.
//
// log2(x) = e + log2(m), x = m · 2^e with m in [√½, √2): with t = (m − 1) / (m + 1),
//   log2(m) = (2 / ln 2) · atanh(t) = (2 / ln 2) (t + t³/3 + t⁵/5 + t⁷/7 + t⁹/9),
//   |t| ≤ 0.1716, so the first term left out is below 1e-9.
// 2^y = 2^n · e^(f ln 2), n = round(y), |f| ≤ ½: Taylor to the 7th power, remainder below 6e-9.
// Inputs must be positive normal floats (levels add 1e-12 before the logarithm) for log, and
// |y| < 126 for the power: the engine's levels and gains stay far inside both.
//
// They work in place on a reference: a vector wider than 16 bytes may only be passed by value
// between functions compiled for the same wide instruction set. [any thread]
#pragma once

#include <cstring>

namespace tessork::fast {

// The integer vector with the lanes of V.
template <class V>
using IntOf = decltype(V{} < V{});

template <class V>
[[gnu::always_inline]] inline void log2(V& x) {
  using I = IntOf<V>;
  I bits;
  std::memcpy(&bits, &x, sizeof bits);
  const I exponent = ((bits >> 23) & 0xFF) - 127;
  const I mantissa = (bits & 0x007FFFFF) | 0x3F800000;  // [1, 2)
  V m;
  std::memcpy(&m, &mantissa, sizeof m);
  const I high = m > 1.41421356f;
  m = high ? m * 0.5f : m;
  const I e = exponent - high;  // a true lane is −1
  const V t = (m - 1.0f) / (m + 1.0f);
  const V t2 = t * t;
  const V t4 = t2 * t2;
  const V series = t * ((1.0f + t2 * (1.0f / 3.0f)) +
                        t4 * ((1.0f / 5.0f + t2 * (1.0f / 7.0f)) + t4 * (1.0f / 9.0f)));
  x = __builtin_convertvector(e, V) + series * 2.88539008f;  // 2 / ln 2
}

template <class V>
[[gnu::always_inline]] inline void exp2(V& y) {
  using I = IntOf<V>;
  constexpr float kRound = 12582912.0f;  // 1.5 · 2^23: adding and removing it rounds to nearest
  const V n = (y + kRound) - kRound;
  const V f = (y - n) * 0.693147181f;  // ln 2
  // Estrin's scheme: the same polynomial in three dependent steps instead of seven.
  const V f2 = f * f;
  const V f4 = f2 * f2;
  const V low = (1.0f + f) + f2 * (0.5f + f * (1.0f / 6.0f));
  const V high = (1.0f / 24.0f + f * (1.0f / 120.0f)) + f2 * (1.0f / 720.0f + f * (1.0f / 5040.0f));
  const V poly = low + f4 * high;
  const I scale_bits = (__builtin_convertvector(n, I) + 127) << 23;
  V scale;
  std::memcpy(&scale, &scale_bits, sizeof scale);
  y = poly * scale;
}

// 10 · log10(x): a mean square in dB.
template <class V>
[[gnu::always_inline]] inline void power_db(V& x) {
  log2(x);
  x *= 3.01029996f;
}
// 10^(db / 20): a dB gain as a factor.
template <class V>
[[gnu::always_inline]] inline void db_gain(V& db) {
  db *= 0.166096405f;
  exp2(db);
}

}  // namespace tessork::fast
