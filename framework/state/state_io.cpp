/*
 * Chains the framing and the codec, passing on the failure of either.
 */
#include "framework/state/state_io.h"

#include "framework/state/byte_stream.h"

namespace fw {

bool save_state(StateWriter& stream, std::string_view version, const ParamSet& params,
                const Fields& fields) {
  return write_framed(stream, encode_state(version, params, fields));
}

std::optional<Fields> load_state(StateReader& stream, const ParamSet& params) {
  const auto body = read_framed(stream);
  if (!body) return std::nullopt;
  auto decoded = decode_state(*body, params);
  if (!decoded) return std::nullopt;
  // Comes after the last step that can fail, so a refused state leaves the parameters alone.
  decoded->apply_values();
  return std::move(decoded->fields);
}

// Consumes the frame as load_state does, so the stream needs rewinding before a load.
bool check_state(StateReader& stream, const ParamSet& params) {
  const auto body = read_framed(stream);
  return body && decode_state(*body, params).has_value();
}

}  // namespace fw
