// Saving and loading a whole state through host streams: the framing of byte_stream.h around the
// text of state_codec.h. A load that fails at any step (stream, length, JSON) changes nothing; a
// load that succeeds has applied the parameter values and returns the fields for the product.
// [main]
#pragma once

#include <clap/stream.h>

#include <optional>
#include <string_view>

#include "framework/params/param_set.h"
#include "framework/state/state_codec.h"

namespace fw {

bool save_state(const clap_ostream_t* stream, std::string_view version, const ParamSet& params,
                const Fields& fields);
std::optional<Fields> load_state(const clap_istream_t* stream, const ParamSet& params);

}  // namespace fw
