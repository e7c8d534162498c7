#include "common/dsp/portable_math.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace dsp::portable {
namespace {

// 1/k!, k = 0..count-1, each a correctly rounded double division made by the compiler.
template <std::size_t count>
constexpr std::array<double, count> inverse_factorials() {
  std::array<double, count> c{};
  double factorial = 1.0;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) factorial *= static_cast<double>(k);
    c[k] = 1.0 / factorial;
  }
  return c;
}

// 1/(2k+1), k = 0..count-1.
template <std::size_t count>
constexpr std::array<double, count> inverse_odds() {
  std::array<double, count> c{};
  for (std::size_t k = 0; k < count; ++k) c[k] = 1.0 / (2.0 * static_cast<double>(k) + 1.0);
  return c;
}

constexpr auto kInverseFactorial = inverse_factorials<30>();
constexpr auto kInverseOdd = inverse_odds<12>();
constexpr double kInf = std::numeric_limits<double>::infinity();

// 2^x in double, to about 2e-16 relative.
double exp2_double(double x) {
  if (std::isnan(x)) return x;
  if (x >= 1024.0) return kInf;
  if (x <= -1100.0) return 0.0;
  const double n = std::floor(x + 0.5);
  const double y = (x - n) * std::numbers::ln2;  // |y| <= ln2 / 2
  double p = kInverseFactorial[15];
  for (int k = 14; k >= 0; --k) p = p * y + kInverseFactorial[static_cast<std::size_t>(k)];
  return std::ldexp(p, static_cast<int>(n));
}

// log2 x in double, to about 2e-16 absolute or relative, whichever is larger.
double log2_double(double x) {
  if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0.0) return -kInf;
  if (x == kInf) return kInf;
  int e = 0;
  double m = std::frexp(x, &e);
  if (m < std::numbers::sqrt2 / 2.0) {
    m *= 2.0;
    --e;
  }
  // ln m = 2 atanh s, |s| <= 0.172: the series in s² ends far below the last bit.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double series = kInverseOdd[11];
  for (int k = 10; k >= 0; --k) series = series * s2 + kInverseOdd[static_cast<std::size_t>(k)];
  return static_cast<double>(e) + 2.0 * s * series * std::numbers::log2e;
}

// x reduced to [-π, π]; remainder is exact, so only 2π's own rounding enters.
double reduced_angle(double x) {
  return std::remainder(x, 2.0 * std::numbers::pi);
}

// The Taylor series of sin (odd = 1) or cos (odd = 0) for |r| <= π, to r^29 or r^28.
double sin_cos_series(double r, int odd) {
  const double r2 = r * r;
  double p = 0.0;
  for (int k = 14; k >= 0; --k) {
    const double term = kInverseFactorial[static_cast<std::size_t>(2 * k + odd)];
    p = p * r2 + (k % 2 == 0 ? term : -term);
  }
  return odd == 1 ? p * r : p;
}

}  // namespace

float exp2(float x) {
  return static_cast<float>(exp2_double(x));
}

float exp(float x) {
  return static_cast<float>(exp2_double(static_cast<double>(x) * std::numbers::log2e));
}

float exp10(float x) {
  return static_cast<float>(
      exp2_double(static_cast<double>(x) * (std::numbers::ln10 / std::numbers::ln2)));
}

float log2(float x) {
  return static_cast<float>(log2_double(x));
}

float log10(float x) {
  return static_cast<float>(log2_double(x) * (std::numbers::ln2 / std::numbers::ln10));
}

float sin(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sin_cos_series(reduced_angle(x), 1));
}

float cos(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sin_cos_series(reduced_angle(x), 0));
}

float tan(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  const double r = reduced_angle(x);
  return static_cast<float>(sin_cos_series(r, 1) / sin_cos_series(r, 0));
}

}  // namespace dsp::portable
