/*
 * Settles the plug-in's channel layout before rendering and reports a failure when it cannot match
 * the file. If the plug-in offers complete audio-ports-config functions, the first preset that
 * fits is selected. The actual ports are then queried in either case, since a preset only
 * describes what they should become. Both directions must show exactly one port with the wanted
 * channel count.
 */
#include "audio_layout.h"

#include <clap/ext/audio-ports.h>

#include <string>

#include "framework/clap/ext_extra.h"

namespace render {
namespace {

std::string describe(uint32_t channels) {
  return channels == 1 ? "mono" : "stereo";
}

Failure no_layout(const PluginInstance& plugin, uint32_t channels) {
  return Failure{std::string(plugin.name()) + " has no audio configuration for a " +
                 describe(channels) + " file"};
}

// Side-chain or extra output ports rule a preset out, because exactly one port each way is
// required and both must be main ports of the same width.
bool matches(const clap_audio_ports_config_t& c, uint32_t channels) {
  return c.input_port_count == 1 && c.output_port_count == 1 && c.has_main_input &&
         c.has_main_output && c.main_input_channel_count == channels &&
         c.main_output_channel_count == channels;
}

Status select_config(PluginInstance& plugin, const clap_plugin_audio_ports_config_t& configs,
                     uint32_t channels) {
  const clap_plugin_t* p = plugin.clap();
  const uint32_t count = configs.count(p);
  for (uint32_t i = 0; i < count; ++i) {
    clap_audio_ports_config_t config{};
    if (!configs.get(p, i, &config) || !matches(config, channels)) continue;
    // A refusal ends the search with an error; later presets that might also fit are not tried.
    if (!configs.select(p, config.id)) {
      // The name comes from the plug-in's fixed-size array, so it is terminated here before being
      // read as a C string.
      config.name[sizeof(config.name) - 1] = '\0';
      return Failure{std::string(plugin.name()) + " refused its '" + config.name +
                     "' audio configuration"};
    }
    return {};
  }
  return no_layout(plugin, channels);
}

bool single_port_with(const clap_plugin_audio_ports_t& ports, const clap_plugin_t* p, bool is_input,
                      uint32_t channels) {
  clap_audio_port_info_t info{};
  return ports.count(p, is_input) == 1 && ports.get(p, 0, is_input, &info) &&
         info.channel_count == channels;
}

}  // namespace

Status select_audio_layout(PluginInstance& plugin, uint32_t channels) {
  const auto* configs =
      plugin.extension<clap_plugin_audio_ports_config_t>(CLAP_EXT_AUDIO_PORTS_CONFIG);
  if (configs != nullptr && configs->count != nullptr && configs->get != nullptr &&
      configs->select != nullptr) {
    // A plug-in that offers presets but none that fits fails here, without its current ports being
    // looked at.
    if (Status status = select_config(plugin, *configs, channels); !status.ok()) return status;
  }
  // Whatever was selected, the ports themselves decide the buffers the plug-in receives.
  const auto* ports = plugin.extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  // The function pointers are tested before use because a plug-in may return a table with empty
  // entries.
  if (ports == nullptr || ports->count == nullptr || ports->get == nullptr ||
      !single_port_with(*ports, plugin.clap(), true, channels) ||
      !single_port_with(*ports, plugin.clap(), false, channels)) {
    return no_layout(plugin, channels);
  }
  return {};
}

}  // namespace render
