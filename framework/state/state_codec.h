// The saved-state text: compact JSON {"version":…,"params":{…},"fields":{…}}.
//   "params"  one member per parameter, in ascending byte order of the ids, each an object with
//             one member naming the kind: {"f32":50.0}, {"i32":4}, {"bool":false} or, for an
//             enumeration, {"string":"<variant id>"} ({"i32":index} when the index names no
//             variant, so that a restored out-of-range index survives a re-save)
//   "fields"  the product's persisted non-parameter texts
// Loading is all-or-nothing for malformed text; inside well-formed text, members that name no
// parameter or pair a parameter with the wrong kind are skipped, and parameters not mentioned
// keep their values. Restored values are not clamped: readers of the values own the ranges.
// [main]
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/params/param_set.h"

namespace fw {

using Fields = std::map<std::string, std::string>;

std::string encode_state(std::string_view version, const ParamSet& params, const Fields& fields);

// A decoded state, not yet applied: decoding changes nothing.
struct DecodedState {
  std::vector<std::pair<Param*, double>> values;
  Fields fields;

  void apply_values() const;
};

// Nothing when the text is not a JSON object, nests deeper than a state can, or holds a
// "params" or "fields" member that is not an object. Never throws.
std::optional<DecodedState> decode_state(std::string_view json, const ParamSet& params);

}  // namespace fw
