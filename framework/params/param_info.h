// What a parameter is, apart from its value: kind, text id, display name, range, default, unit
// and text hooks. Fixed at construction. [any]
//
// Hosts see two value domains. Float parameters travel as normalised values 0..1; stepped kinds
// (integer, boolean, enumeration) as 0..step count, so a host's value is an index.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fw {

enum class ParamKind : std::uint8_t { Float, Int, Bool, Enum };

struct EnumVariant {
  std::string_view name;  // shown to the user
  std::string_view id;    // stable; saved states hold it
};

// Replacement text forms for an integer parameter (a note name instead of a number).
struct IntText {
  std::string (*format)(std::int32_t value) = nullptr;
  // Nothing for a text that does not name an accepted value.
  std::optional<std::int32_t> (*parse)(std::string_view text) = nullptr;
};

struct ParamInfo {
  std::string id;
  std::string name;
  ParamKind kind = ParamKind::Float;
  double min = 0.0;  // plain values
  double max = 1.0;
  double default_value = 0.0;
  std::string unit;  // appended to float texts, leading space included
  std::span<const EnumVariant> variants;
  IntText int_text;
  bool bypass = false;

  bool stepped() const { return kind != ParamKind::Float; }
  // Top of the host's value domain: 1 for floats, the step count for stepped kinds.
  double host_max() const { return stepped() ? max - min : 1.0; }
};

}  // namespace fw
