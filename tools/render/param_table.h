#pragma once
// The plug-in's parameters as the host sees them, and `--set ID=TEXT` resolved through the
// plug-in's own text_to_value. CLAP shows a host only numeric ids and display names, so ID may
// be the numeric id, the display name, or a text id whose hash (h = h * 31 + byte over its
// UTF-8 bytes, 32-bit wrap-around, bit 31 cleared) is the numeric id, as our plug-ins derive
// their ids. [main]

#include <clap/ext/params.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "args.h"
#include "plugin_instance.h"
#include "result.h"

namespace render {

uint32_t param_id_from_text_id(std::string_view text_id);

struct ParamValue {
  clap_id id;
  void* cookie;
  double value;
};

class ParamTable {
 public:
  // An empty table when the plug-in has no params extension.
  static ParamTable read(const PluginInstance& plugin);

  Result<ParamValue> resolve(const ParamAssignment& assignment) const;
  // One row per parameter: numeric id, name, range, default and current value as text.
  std::string describe() const;
  // Hands the values to params.flush; the plug-in must be inactive.
  void apply(std::span<const ParamValue> values) const;

 private:
  ParamTable(const PluginInstance& plugin, const clap_plugin_params_t* params)
      : plugin_(&plugin), params_(params) {}

  const clap_param_info_t* find(std::string_view id) const;
  std::string text_of(const clap_param_info_t& info, double value) const;

  const PluginInstance* plugin_;
  const clap_plugin_params_t* params_;
  std::vector<clap_param_info_t> infos_;
};

}  // namespace render
