// audio-ports, audio-ports-config and note-ports of a PluginInstance: one main input and one main
// output of the selected configuration, declared as an in-place pair, and at most one note input.
#include <clap/ext/audio-ports.h>

#include "framework/clap/plugin_instance.h"
#include "framework/clap/text_copy.h"

namespace fw {
namespace {

// Relies on AudioConfig::channels being 1 or 2, since each count other than 1 is reported as
// stereo.
const char* port_type(std::uint32_t channels) {
  return channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
}

}  // namespace

// The direction is ignored because input and output have one port each; before init, or off the
// main thread, the host is told there are none.
std::uint32_t PluginInstance::audio_port_count(bool) const {
  return may_describe() ? 1 : 0;
}

bool PluginInstance::audio_port_info(std::uint32_t index, bool is_input,
                                     clap_audio_port_info_t* info) const {
  if (!may_describe() || index != 0 || info == nullptr) return false;
  const std::uint32_t channels = product_.configs[config_].channels;
  // CLAP lets an input and an output port share an id, so 0 serves both directions and the pair
  // below can name it.
  info->id = 0;
  copy_text(is_input ? "Input" : "Output", info->name, sizeof(info->name));
  info->flags = CLAP_AUDIO_PORT_IS_MAIN;
  info->channel_count = channels;
  info->port_type = port_type(channels);
  info->in_place_pair = 0;  // the port of the same id in the other direction
  return true;
}

std::uint32_t PluginInstance::config_count() const {
  return may_describe() ? static_cast<std::uint32_t>(product_.configs.size()) : 0;
}

bool PluginInstance::config_info(std::uint32_t index, clap_audio_ports_config_t* config) const {
  if (!may_describe() || index >= product_.configs.size() || config == nullptr) return false;
  const AudioConfig& audio = product_.configs[index];
  // The id is the index itself, which lets select_config use it directly on product_.configs.
  // Reordering a product's configurations therefore changes what a host's stored id selects.
  config->id = index;
  copy_text(audio.name, config->name, sizeof(config->name));
  config->input_port_count = 1;
  config->output_port_count = 1;
  config->has_main_input = true;
  config->main_input_channel_count = audio.channels;
  config->main_input_port_type = port_type(audio.channels);
  config->has_main_output = true;
  config->main_output_channel_count = audio.channels;
  config->main_output_port_type = port_type(audio.channels);
  return true;
}

// Accepted only between init and activation, because an activation fixes the channel count. The id
// is unsigned, so one upper bound is enough: with two configurations 0 and 1 pass, while 2 and
// CLAP_INVALID_ID are refused and config_ stays as it was.
bool PluginInstance::select_config(clap_id id) {
  if (!may_describe() || phase_.load() != Phase::Inactive || id >= product_.configs.size()) {
    return false;
  }
  config_ = id;
  return true;
}

std::uint32_t PluginInstance::note_port_count(bool is_input) const {
  return may_describe() && is_input && product_.note_input != nullptr ? 1 : 0;
}

bool PluginInstance::note_port_info(std::uint32_t index, bool is_input,
                                    clap_note_port_info_t* info) const {
  // The count already covers phase, thread, direction and a product without note input, so
  // note_input is non-null when it is copied below.
  if (note_port_count(is_input) == 0 || index != 0 || info == nullptr) return false;
  info->id = 0;
  info->supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
  info->preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
  copy_text(product_.note_input, info->name, sizeof(info->name));
  return true;
}

}  // namespace fw
