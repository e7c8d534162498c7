// log10 and powers of ten for the band levels and gains, four lanes at once, with a relative
// error within 1e-6 of the library functions over the ranges the engine uses.
//
// log2(x) = e + log2(m), x = m · 2^e with m in [√½, √2): with t = (m − 1) / (m + 1),
//   log2(m) = (2 / ln 2) · atanh(t) = (2 / ln 2) (t + t³/3 + t⁵/5 + t⁷/7 + t⁹/9),
//   |t| ≤ 0.1716, so the first term left out is below 1e-9.
// 2^y = 2^n · e^(f ln 2), n = round(y), |f| ≤ ½: Taylor to the 7th power, remainder below 6e-9.
// Inputs must be positive normal floats (levels add 1e-12 before the logarithm) for log, and
// |y| < 126 for the power: the engine's levels and gains stay far inside both. [any thread]
#pragma once

#include "tessork/core/simd.h"

namespace tessork::fast {

using simd::F4;
using simd::I4;

inline F4 log2(F4 x) {
  const I4 bits = simd::bits_of(x);
  I4 exponent = ((bits >> 23) & 0xFF) - 127;
  F4 m = simd::float_of((bits & 0x007FFFFF) | 0x3F800000);  // [1, 2)
  const I4 high = m > simd::splat(1.41421356f);
  m = simd::float_of((simd::bits_of(m * 0.5f) & high) | (simd::bits_of(m) & ~high));
  exponent -= high;  // a true lane is −1
  const F4 t = (m - 1.0f) / (m + 1.0f);
  const F4 t2 = t * t;
  const F4 t4 = t2 * t2;
  const F4 series = t * ((1.0f + t2 * (1.0f / 3.0f)) +
                         t4 * ((1.0f / 5.0f + t2 * (1.0f / 7.0f)) + t4 * (1.0f / 9.0f)));
  return __builtin_convertvector(exponent, F4) + series * 2.88539008f;  // 2 / ln 2
}

inline F4 exp2(F4 y) {
  constexpr float kRound = 12582912.0f;  // 1.5 · 2^23: adding and removing it rounds to nearest
  const F4 n = (y + kRound) - kRound;
  const F4 f = (y - n) * 0.693147181f;  // ln 2
  // Estrin's scheme: the same polynomial in three dependent steps instead of seven.
  const F4 f2 = f * f;
  const F4 f4 = f2 * f2;
  const F4 low = (1.0f + f) + f2 * (0.5f + f * (1.0f / 6.0f));
  const F4 high =
      (1.0f / 24.0f + f * (1.0f / 120.0f)) + f2 * (1.0f / 720.0f + f * (1.0f / 5040.0f));
  const F4 poly = low + f4 * high;
  const I4 scale = (__builtin_convertvector(n, I4) + 127) << 23;
  return poly * simd::float_of(scale);
}

// 10 · log10(x): a mean square in dB.
inline F4 power_db(F4 x) {
  return log2(x) * 3.01029996f;
}
// 10^(db / 20): a dB gain as a factor.
inline F4 db_gain(F4 db) {
  return exp2(db * 0.166096405f);
}

}  // namespace tessork::fast
