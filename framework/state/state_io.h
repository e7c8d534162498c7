// Saving and loading a whole state through host streams: the framing of byte_stream.h around the
// text of state_codec.h. A load that fails at any step (stream, length, JSON) changes nothing; a
// load that succeeds has applied the parameter values and returns the fields for the product.
// [main]
#pragma once

#include <optional>
#include <string_view>

#include "framework/params/param_set.h"
#include "framework/state/state_codec.h"
#include "framework/state/state_stream.h"

namespace fw {

bool save_state(StateWriter& stream, std::string_view version, const ParamSet& params,
                const Fields& fields);
std::optional<Fields> load_state(StateReader& stream, const ParamSet& params);
// Whether load_state would succeed on the stream; changes nothing.
bool check_state(StateReader& stream, const ParamSet& params);

}  // namespace fw
