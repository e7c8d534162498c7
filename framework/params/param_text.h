// The text forms of parameter values, both ways, in the host's value domain:
//   float        the plain value in shortest round-trip form, then the unit ("50 %", "-42 dB");
//                read back from a decimal number, optionally followed by the unit
//   integer      decimal ("16"), or the parameter's own IntText hooks
//   boolean      "On" above 0.5, else "Off"; read from on/off, true/false, yes/no, 1/0
//   enumeration  the variant's display name, read back case-insensitively
// Parsed values outside the range are clamped, except where an IntText hook rejects them.
// [main]
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/params/param.h"

namespace fw {

std::string format_value(const Param& param, double host_value);
std::optional<double> parse_value(const Param& param, std::string_view text);

// Shortest decimal text that reads back to the same float ("0.1", "50", "1e-05").
std::string shortest_text(float value);

}  // namespace fw
