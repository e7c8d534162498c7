// Float lanes through the compiler's vector extensions (GCC and clang). Four lanes (16 bytes) are
// SSE2 on the default x86-64 target; 8 and 16 lanes exist only inside functions compiled for AVX2
// or AVX-512 (isa.h), which hand them to helpers by reference, never by value. Every lane
// runs the same IEEE operations in the same order as the scalar code it replaces. [any thread]
#pragma once

#include <cstdint>
#include <cstring>

namespace dsp::simd {

typedef float F4 __attribute__((vector_size(16)));
typedef float F8 __attribute__((vector_size(32)));
typedef float F16 __attribute__((vector_size(64)));
typedef std::int32_t I4 __attribute__((vector_size(16)));

inline F4 splat(float v) {
  return F4{v, v, v, v};
}

inline I4 bits_of(F4 v) {
  I4 out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

inline F4 float_of(I4 v) {
  F4 out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

// Lane-wise a < b ? x : y.
inline F4 select_less(F4 a, F4 b, F4 x, F4 y) {
  const I4 mask = a < b;
  return float_of((bits_of(x) & mask) | (bits_of(y) & ~mask));
}

inline F4 max(F4 a, F4 b) {
  return select_less(a, b, b, a);
}

}  // namespace dsp::simd
