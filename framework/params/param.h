// One host parameter: its fixed description and two atomic cells, the unmodulated plain value
// and the host's monophonic modulation (in the host's value domain). Readers take plain values
// without locks; a reader that races a writer sees either the old or the new value.
// Construction: [main]. Value reads and writes: [any].
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "framework/params/param_info.h"

namespace fw {

class Param {
 public:
  explicit Param(ParamInfo info);
  Param(const Param&) = delete;
  Param& operator=(const Param&) = delete;

  const ParamInfo& info() const { return info_; }
  // The numeric id hosts see (param_hash of the text id).
  std::uint32_t hash() const { return hash_; }

  // Current plain value: the unmodulated value moved by the host's modulation, within range
  // whenever a modulation is present.
  double plain() const;
  double base() const { return base_.load(std::memory_order_relaxed); }
  // Restored states set values unchanged, even outside the range; readers of the value decide.
  void set_base(double plain) { base_.store(plain, std::memory_order_relaxed); }
  // 0..1 position of plain() in the range.
  double normalized() const;

  // Host value domain (see param_info.h). Out-of-range host values are clamped; non-finite
  // ones are ignored.
  double host_value() const { return to_host(base()); }
  void set_host_value(double host);
  void set_modulation(double host_amount);
  double to_host(double plain) const;
  double from_host(double host) const;

 private:
  ParamInfo info_;
  std::uint32_t hash_;
  std::atomic<double> base_;
  std::atomic<double> modulation_{0.0};
  static_assert(std::atomic<double>::is_always_lock_free);
};

class FloatParam : public Param {
 public:
  FloatParam(std::string id, std::string name, float min, float max, float default_value,
             std::string unit);
  float value() const { return static_cast<float>(plain()); }
};

class IntParam : public Param {
 public:
  IntParam(std::string id, std::string name, std::int32_t min, std::int32_t max,
           std::int32_t default_value, IntText text = {});
  std::int32_t value() const;
};

enum class BoolRole : std::uint8_t { Plain, Bypass };

class BoolParam : public Param {
 public:
  BoolParam(std::string id, std::string name, bool default_value, BoolRole role = BoolRole::Plain);
  bool value() const { return plain() > 0.5; }
};

class EnumParam : public Param {
 public:
  // `variants` must outlive the parameter (a static table).
  EnumParam(std::string id, std::string name, std::span<const EnumVariant> variants,
            std::int32_t default_index);
  // May lie outside the variants after a state restore; callers map such indices.
  std::int32_t index() const;
};

// Plain value to int32: rounded half away from zero, saturated; NaN gives 0.
std::int32_t saturate_to_int(double plain);

}  // namespace fw
