/*
 * Copies the plug-in's parameter list once and looks parameters up in that copy, while values and
 * their texts come from the plug-in on demand. resolve() turns an assignment into the id, cookie
 * and value that apply() later sends. Without a complete params extension params_ is null and the
 * list empty, so resolve() finds nothing and apply() must be given no values. The table keeps a
 * pointer to the plug-in instance, which must outlive it.
 */
#include "param_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "event_list.h"
#include "framework/clap_host/output_event_list.h"

namespace render {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The whole text must be digits that fit 32 bits; "12dB" or a signed number yields nothing, and
// find() goes on to the other kinds of id.
std::optional<uint32_t> parse_numeric_id(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One absent function counts as no extension at all, so later calls need no null checks of their
// own.
bool is_complete(const clap_plugin_params_t& p) {
  return p.count != nullptr && p.get_info != nullptr && p.get_value != nullptr &&
         p.value_to_text != nullptr && p.text_to_value != nullptr && p.flush != nullptr;
}

}  // namespace

uint32_t param_id_from_text_id(std::string_view text_id) {
  uint32_t hash = 0;
  // For "ab" this gives 97 * 31 + 98 = 3105. The cast keeps bytes above 127 positive where char is
  // signed.
  for (const char c : text_id) hash = hash * 31u + static_cast<unsigned char>(c);
  return hash & 0x7fffffffu;
}

ParamTable ParamTable::read(const PluginInstance& plugin) {
  const auto* params = plugin.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  ParamTable table(plugin, params != nullptr && is_complete(*params) ? params : nullptr);
  if (table.params_ == nullptr) return table;
  const uint32_t count = table.params_->count(plugin.clap());
  for (uint32_t i = 0; i < count; ++i) {
    clap_param_info_t info{};
    if (!table.params_->get_info(plugin.clap(), i, &info)) continue;
    // Ends the name even if the plug-in filled the whole array, since it is read later as a C
    // string.
    info.name[sizeof(info.name) - 1] = '\0';
    table.infos_.push_back(info);
  }
  return table;
}

// Tries the numeric id, then the hash, then the display name ignoring ASCII case. A number that is
// no parameter's id falls through, so a display name made of digits can still match; among equal
// names the first listed wins. The result points into infos_.
const clap_param_info_t* ParamTable::find(std::string_view id) const {
  const auto with_id = [&](uint32_t wanted) -> const clap_param_info_t* {
    const auto it = std::find_if(infos_.begin(), infos_.end(),
                                 [&](const clap_param_info_t& info) { return info.id == wanted; });
    return it == infos_.end() ? nullptr : &*it;
  };
  if (const auto numeric = parse_numeric_id(id)) {
    if (const auto* info = with_id(*numeric)) return info;
  }
  if (const auto* info = with_id(param_id_from_text_id(id))) return info;
  const auto it = std::find_if(infos_.begin(), infos_.end(), [&](const clap_param_info_t& info) {
    return equal_ignoring_case(info.name, id);
  });
  return it == infos_.end() ? nullptr : &*it;
}

Result<ParamValue> ParamTable::resolve(const ParamAssignment& assignment) const {
  const clap_param_info_t* info = find(assignment.id);
  if (info == nullptr) {
    return Failure{"unknown parameter '" + assignment.id + "' (see --list-params)"};
  }
  double value = 0;
  if (!params_->text_to_value(plugin_->clap(), info->id, assignment.text.c_str(), &value)) {
    return Failure{"parameter '" + assignment.id + "' rejects the text '" + assignment.text + "'"};
  }
  return ParamValue{info->id, info->cookie, value};
}

void ParamTable::apply(std::span<const ParamValue> values) const {
  // Returns before touching params_, which may be null when there is nothing to set.
  if (values.empty()) return;
  EventList events;
  for (const ParamValue& v : values) events.add_param_value(0, v.id, v.cookie, v.value);
  events.select_all();
  params_->flush(plugin_->clap(), events.input(), clap_hosting::discarding_output_events());
}

// Falls back to plain %g when the plug-in cannot put the value into text, so the cell is still
// filled.
std::string ParamTable::text_of(const clap_param_info_t& info, double value) const {
  std::array<char, CLAP_NAME_SIZE> text{};
  if (params_->value_to_text(plugin_->clap(), info.id, value, text.data(), text.size())) {
    text.back() = '\0';
    return text.data();
  }
  std::snprintf(text.data(), text.size(), "%g", value);
  return text.data();
}

std::string ParamTable::describe() const {
  std::vector<std::array<std::string, 5>> rows{{"id", "name", "range", "default", "current"}};
  for (const clap_param_info_t& info : infos_) {
    // Starts at the default, which is what the row shows if get_value leaves it untouched.
    double current = info.default_value;
    params_->get_value(plugin_->clap(), info.id, &current);
    rows.push_back({std::to_string(info.id), info.name,
                    text_of(info, info.min_value) + " .. " + text_of(info, info.max_value),
                    text_of(info, info.default_value), text_of(info, current)});
  }
  std::array<size_t, 5> widths{};
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string out =
      std::string(plugin_->name()) + ": " + std::to_string(infos_.size()) + " parameters\n";
  for (const auto& row : rows) {
    std::string line = " ";
    for (size_t c = 0; c < row.size(); ++c) {
      // The last column gets no padding, so rows have no trailing blanks.
      line +=
          ' ' + row[c] + std::string(c + 1 < row.size() ? widths[c] - row[c].size() + 1 : 0, ' ');
    }
    out += line + '\n';
  }
  return out;
}

}  // namespace render
