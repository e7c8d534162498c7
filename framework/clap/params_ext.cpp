// The params extension of a PluginInstance: the product's ParamSet in host order, values in the
// host's domain (normalised floats, indices for stepped kinds), text forms both ways and flush.
#include <cmath>
#include <string>

#include "framework/clap/plugin_instance.h"
#include "framework/clap/text_copy.h"
#include "framework/params/param_text.h"

namespace fw {

std::uint32_t PluginInstance::param_count() const {
  return may_describe() ? static_cast<std::uint32_t>(params_.size()) : 0;
}

// The index is a position in params_.entries(), while the id handed out is the hash, which the
// by-id methods below look up.
bool PluginInstance::param_info(std::uint32_t index, clap_param_info_t* info) const {
  if (!may_describe() || index >= params_.size() || info == nullptr) return false;
  const ParamEntry& entry = params_.entries()[index];
  const Param& param = *entry.param;
  const ParamInfo& meta = param.info();
  info->id = param.hash();
  info->flags = CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_MODULATABLE;
  if (meta.stepped()) info->flags |= CLAP_PARAM_IS_STEPPED;
  if (meta.bypass) info->flags |= CLAP_PARAM_IS_BYPASS;
  // The cookie is the Param's own address, so it means something only as long as that Param
  // exists.
  info->cookie = entry.param;
  copy_text(meta.name, info->name, sizeof(info->name));
  copy_text(entry.group, info->module, sizeof(info->module));
  // Range and default share the host's domain: 0 to host_max, with the default converted by
  // to_host.
  info->min_value = 0.0;
  info->max_value = meta.host_max();
  info->default_value = param.to_host(meta.default_value);
  return true;
}

bool PluginInstance::param_value(clap_id id, double* value) const {
  const Param* param = may_describe() ? params_.find(id) : nullptr;
  if (param == nullptr || value == nullptr) return false;
  *value = param->host_value();
  return true;
}

bool PluginInstance::value_to_text(clap_id id, double value, char* text,
                                   std::uint32_t capacity) const {
  const Param* param = may_describe() ? params_.find(id) : nullptr;
  if (param == nullptr || text == nullptr || capacity == 0 || !std::isfinite(value)) return false;
  // The host calls in through a C table, so no exception may leave this method.
  try {
    copy_text(format_value(*param, value), text, capacity);
    return true;
  } catch (...) {  // out of memory for the text: the host gets no text
    return false;
  }
}

bool PluginInstance::text_to_value(clap_id id, const char* text, double* value) const {
  const Param* param = may_describe() ? params_.find(id) : nullptr;
  if (param == nullptr || text == nullptr || value == nullptr) return false;
  // Text that does not parse leaves the host's value untouched.
  const auto parsed = parse_value(*param, text);
  if (!parsed) return false;
  *value = *parsed;
  return true;
}

// Before init this does nothing. An inactive plug-in accepts it on the main thread, an active or
// processing one on the audio thread. The phase is read once so that both tests judge the same
// value. As in process(), the host's events are applied before the editor's gestures go out.
void PluginInstance::flush(const clap_input_events_t* in, const clap_output_events_t* out) {
  const Phase phase = phase_.load();
  const bool inactive = phase == Phase::Inactive;
  if (phase == Phase::Created || !(inactive ? on_main() : on_audio())) return;
  apply_param_events(in, params_);
  deliver_gestures(out);
}

}  // namespace fw
