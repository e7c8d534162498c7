/*
 * Keeps a parameter's base value in plain units and converts it to and from the host's range,
 * which counts steps for stepped kinds and is a fraction of the span for floats. Host values are
 * converted before they are stored; modulation stays in host units, and plain() adds it there
 * before converting back. The typed classes at the end only fill in a ParamInfo and, for whole
 * numbers, read plain() through saturate_to_int.
 */
#include "framework/params/param.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "framework/params/param_id.h"

namespace fw {

// hash_ and base_ read info_ because the argument has been moved from, so info_ must be
// initialized before them.
Param::Param(ParamInfo info)
    : info_(std::move(info)), hash_(param_hash(info_.id)), base_(info_.default_value) {}

double Param::plain() const {
  const double b = base();
  const double modulation = modulation_.load(std::memory_order_relaxed);
  // Without modulation the base is returned as it is, free of rounding from a trip through host
  // units.
  if (modulation == 0.0) return b;
  // The sum may leave the host range; from_host clamps it.
  return from_host(to_host(b) + modulation);
}

double Param::normalized() const {
  const double top = info_.host_max();
  // A range with a single value has nothing to divide by, so it reads as 0.
  return top > 0.0 ? to_host(plain()) / top : 0.0;
}

void Param::set_host_value(double host) {
  // NaN and infinities are dropped and the previous value stays.
  if (std::isfinite(host)) set_base(from_host(host));
}

void Param::set_modulation(double host_amount) {
  // The relaxed store makes the value itself safe to read from another thread but puts no order on
  // other data.
  if (std::isfinite(host_amount)) modulation_.store(host_amount, std::memory_order_relaxed);
}

double Param::to_host(double plain) const {
  if (std::isnan(plain)) return 0.0;
  const double span = info_.max - info_.min;
  if (span <= 0.0) return 0.0;
  // With min 1 and max 5, plain 3 is step 2 when stepped and 0.5 otherwise.
  const double host = info_.stepped() ? plain - info_.min : (plain - info_.min) / span;
  return std::clamp(host, 0.0, info_.host_max());
}

double Param::from_host(double host) const {
  const double top = info_.host_max();
  // NaN is caught first because clamp would pass it through; infinities end at the limits.
  const double h = std::isnan(host) ? 0.0 : std::clamp(host, 0.0, top);
  switch (info_.kind) {
    case ParamKind::Float: {
      const double span = info_.max - info_.min;
      const double plain = info_.min + h * span;
      // A host value within rounding error of the range's zero means zero; otherwise the text
      // of such a value ("-3.6e-15 dB") would not read back to the same value.
      const double resolution = span * 0x1p-24;
      // For a span of 72 the cut-off is 72 / 2^24, about 4.3e-6. Other values are rounded to float
      // precision.
      return static_cast<float>(std::fabs(plain) < resolution ? 0.0 : plain);
    }
    case ParamKind::Bool:
      return h > 0.5 ? 1.0 : 0.0;
    case ParamKind::Int:
    case ParamKind::Enum:
      // Rounds to the nearest step, halves upwards: with min 1, a host value of 2.5 gives 4.
      return info_.min + std::round(h);
  }
  return info_.default_value;
}

// Clamps before the cast, since casting a double outside the target's range is undefined: 3e9
// becomes 2147483647, and NaN becomes 0.
std::int32_t saturate_to_int(double plain) {
  if (std::isnan(plain)) return 0;
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::round(plain), kLow, kHigh));
}

namespace {

ParamInfo describe(std::string id, std::string name, ParamKind kind, double min, double max,
                   double default_value) {
  ParamInfo info;
  info.id = std::move(id);
  info.name = std::move(name);
  info.kind = kind;
  info.min = min;
  info.max = max;
  info.default_value = default_value;
  return info;
}

}  // namespace

FloatParam::FloatParam(std::string id, std::string name, float min, float max, float default_value,
                       std::string unit)
    : Param([&] {
        // The lambda completes the info before the base class constructor takes it.
        ParamInfo info =
            describe(std::move(id), std::move(name), ParamKind::Float, min, max, default_value);
        info.unit = std::move(unit);
        return info;
      }()) {}

IntParam::IntParam(std::string id, std::string name, std::int32_t min, std::int32_t max,
                   std::int32_t default_value, IntText text)
    : Param([&] {
        ParamInfo info =
            describe(std::move(id), std::move(name), ParamKind::Int, min, max, default_value);
        info.int_text = text;
        return info;
      }()) {}

std::int32_t IntParam::value() const {
  return saturate_to_int(plain());
}

BoolParam::BoolParam(std::string id, std::string name, bool default_value, BoolRole role)
    : Param([&] {
        ParamInfo info = describe(std::move(id), std::move(name), ParamKind::Bool, 0.0, 1.0,
                                  default_value ? 1.0 : 0.0);
        info.bypass = role == BoolRole::Bypass;
        return info;
      }()) {}

EnumParam::EnumParam(std::string id, std::string name, std::span<const EnumVariant> variants,
                     std::int32_t default_index)
    : Param([&] {
        // Three variants give the range 0 to 2, so the plain value is the index itself.
        ParamInfo info = describe(std::move(id), std::move(name), ParamKind::Enum, 0.0,
                                  static_cast<double>(variants.size()) - 1.0, default_index);
        // A span does not own its elements, so the array behind it must outlive the parameter.
        info.variants = variants;
        return info;
      }()) {}

std::int32_t EnumParam::index() const {
  return saturate_to_int(plain());
}

}  // namespace fw
