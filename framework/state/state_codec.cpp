/*
 * Saves parameters and text fields as JSON and reads them back in two stages. decode_state only
 * collects parameter pointers with their new values, and nothing changes until apply_values stores
 * them. A broken outer structure fails the whole decode, while an unknown id or an unusable value
 * drops just that entry. Enumerations are saved by variant id, so reordering the variants does not
 * alter a saved choice.
 */
#include "framework/state/state_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "framework/state/json_writer.h"

namespace fw {
namespace {

using nlohmann::json;

// A state nests four levels (root, "params", one parameter, its value); this leaves room for
// richer fields while refusing the deep nesting that would only cost memory and time.
constexpr int kMaxDepth = 8;

// Scans the raw text before any parsing and stops at the ninth open bracket. Brackets inside
// strings do not nest, so strings are tracked. Whether brackets match is left to the parser.
bool nests_too_deep(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// Writes an object with one member whose key names the type, such as {"f32":50.0}. It saves base()
// and not plain(), so the host's modulation never ends up in a state.
void write_value(JsonWriter& out, const Param& param) {
  const ParamInfo& info = param.info();
  const double base = param.base();
  out.begin_object();
  switch (info.kind) {
    case ParamKind::Float:
      out.key("f32");
      out.number(static_cast<float>(base));
      break;
    case ParamKind::Int:
      out.key("i32");
      out.number(std::int64_t{saturate_to_int(base)});
      break;
    case ParamKind::Bool:
      out.key("bool");
      out.boolean(base > 0.5);
      break;
    case ParamKind::Enum: {
      const std::int32_t index = saturate_to_int(base);
      if (index >= 0 && static_cast<std::size_t>(index) < info.variants.size()) {
        out.key("string");
        out.string(info.variants[static_cast<std::size_t>(index)].id);
      } else {
        // An index without a variant is kept as a number. read_value accepts "i32" for
        // enumerations, so such a value survives another save and load.
        out.key("i32");
        out.number(std::int64_t{index});
      }
      break;
    }
  }
  out.end_object();
}

// Beyond the float range a number restores as an infinity, as a float parser would read it.
float to_float(double value) {
  constexpr double kOverflow = 0x1p128 - 0x1p103;  // halfway between FLT_MAX and 2^128
  // An exact halfway value rounds to the even neighbour, which here is infinity, hence >= and not
  // >. 1e39 gives infinity, and copysign keeps the sign of -1e39.
  if (std::fabs(value) >= kOverflow) {
    return static_cast<float>(std::copysign(std::numeric_limits<double>::infinity(), value));
  }
  return static_cast<float>(value);
}

std::optional<std::int32_t> to_i32(const json& value) {
  // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
  // too, so they are handled first. 2147483648 is refused, not wrapped to a negative number.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
  }
  // A number with a fraction or exponent is refused, even a whole one such as 3.0.
  return std::nullopt;
}

// Returns a plain value, not a host value, and does not compare it with the parameter's range. The
// type key must suit the parameter's kind, so a parameter that changed from integer to float
// ignores its old value.
std::optional<double> read_value(const Param& param, const json& member) {
  if (!member.is_object() || member.size() != 1) return std::nullopt;
  const auto first = member.begin();
  const std::string& kind = first.key();
  const json& value = first.value();
  const ParamInfo& info = param.info();
  switch (info.kind) {
    case ParamKind::Float:
      if (kind != "f32") return std::nullopt;
      // JsonWriter writes non-finite floats as null, so a saved infinity also comes back as NaN.
      if (value.is_null()) return std::numeric_limits<double>::quiet_NaN();
      if (!value.is_number()) return std::nullopt;
      return to_float(value.get<double>());
    case ParamKind::Int:
      if (kind != "i32") return std::nullopt;
      // An empty result stays empty when the optional int32 is converted to an optional double.
      return to_i32(value);
    case ParamKind::Bool:
      if (kind != "bool" || !value.is_boolean()) return std::nullopt;
      return value.get<bool>() ? 1.0 : 0.0;
    case ParamKind::Enum:
      if (kind == "i32") return to_i32(value);
      if (kind != "string" || !value.is_string()) return std::nullopt;
      for (std::size_t i = 0; i < info.variants.size(); ++i) {
        if (value.get_ref<const std::string&>() == info.variants[i].id)
          return static_cast<double>(i);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<DecodedState> decode(std::string_view text, const ParamSet& params) {
  // This has to come before the parse, which would otherwise build the whole nested tree first.
  if (nests_too_deep(text)) return std::nullopt;
  const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error gives a discarded value instead of a throw.
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  DecodedState state;
  // A missing "params" is accepted and yields no values; one that is not an object fails the
  // decode.
  if (const auto it = root.find("params"); it != root.end()) {
    if (!it->is_object()) return std::nullopt;
    for (const auto& [id, member] : it->items()) {
      Param* param = params.find(std::string_view(id));
      if (param == nullptr) continue;
      // A parameter whose value cannot be read is left out of the list and so keeps its current
      // value.
      if (const auto value = read_value(*param, member)) state.values.emplace_back(param, *value);
    }
  }
  if (const auto it = root.find("fields"); it != root.end()) {
    if (!it->is_object()) return std::nullopt;
    for (const auto& [key, value] : it->items()) {
      if (value.is_string()) state.fields.emplace(key, value.get<std::string>());
    }
  }
  return state;
}

}  // namespace

std::string encode_state(std::string_view version, const ParamSet& params, const Fields& fields) {
  // Sorting pointers leaves the host's order untouched, and the parameters' order in the text
  // depends only on their ids.
  std::vector<const ParamEntry*> sorted;
  sorted.reserve(params.size());
  for (const auto& entry : params.entries()) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(),
            [](const ParamEntry* a, const ParamEntry* b) { return a->id < b->id; });

  JsonWriter out;
  out.begin_object();
  out.key("version");
  out.string(version);
  out.key("params");
  out.begin_object();
  for (const ParamEntry* entry : sorted) {
    out.key(entry->id);
    write_value(out, *entry->param);
  }
  out.end_object();
  out.key("fields");
  out.begin_object();
  for (const auto& [key, value] : fields) {
    out.key(key);
    out.string(value);
  }
  out.end_object();
  out.end_object();
  return out.text();
}

void DecodedState::apply_values() const {
  // set_base stores the values without clamping. Each store is atomic but the group is not, so a
  // concurrent reader may see some parameters restored and others not yet. The pointers come from
  // the ParamSet given to decode_state, so those parameters must still exist.
  for (const auto& [param, value] : values) param->set_base(value);
}

std::optional<DecodedState> decode_state(std::string_view json_text, const ParamSet& params) {
  try {
    return decode(json_text, params);
  } catch (...) {  // the JSON library reports failures by throwing; a failed decode changes nothing
    return std::nullopt;
  }
}

}  // namespace fw
