/*
 * Fills the extension tables with instantiations of forward and forward_void, so the tables hold
 * no state and serve every instance alike. Entries are positional: their order must follow the
 * fields of the CLAP struct.
 */
#include "framework/clap/extension_tables.h"

#include "framework/clap/forward_call.h"

namespace fw {
namespace {

using PI = PluginInstance;

}  // namespace

// The types listed after the fallback are the C arguments that follow the plug-in pointer.
const clap_plugin_audio_ports_t kAudioPortsExtension = {
    forward<&PI::audio_port_count, 0u, bool>,
    forward<&PI::audio_port_info, false, std::uint32_t, bool, clap_audio_port_info_t*>,
};

const clap_plugin_audio_ports_config_t kAudioPortsConfigExtension = {
    forward<&PI::config_count, 0u>,
    forward<&PI::config_info, false, std::uint32_t, clap_audio_ports_config_t*>,
    forward<&PI::select_config, false, clap_id>,
};

const clap_plugin_note_ports_t kNotePortsExtension = {
    forward<&PI::note_port_count, 0u, bool>,
    forward<&PI::note_port_info, false, std::uint32_t, bool, clap_note_port_info_t*>,
};

// For example, the param_value entry becomes a function of (plugin, clap_id, double*) with the
// member's own return type, to which false is cast. flush returns nothing, so forward_void takes
// no fallback and just skips the call.
const clap_plugin_params_t kParamsExtension = {
    forward<&PI::param_count, 0u>,
    forward<&PI::param_info, false, std::uint32_t, clap_param_info_t*>,
    forward<&PI::param_value, false, clap_id, double*>,
    forward<&PI::value_to_text, false, clap_id, double, char*, std::uint32_t>,
    forward<&PI::text_to_value, false, clap_id, const char*, double*>,
    forward_void<&PI::flush, const clap_input_events_t*, const clap_output_events_t*>,
};

const clap_plugin_state_t kStateExtension = {
    forward<&PI::save, false, const clap_ostream_t*>,
    forward<&PI::load, false, const clap_istream_t*>,
};

const clap_plugin_latency_t kLatencyExtension = {forward<&PI::latency, 0u>};

const clap_plugin_tail_t kTailExtension = {forward<&PI::tail, 0u>};

// The first entry answers false without looking at the plug-in pointer, so the answer is the same
// for every instance.
const clap_plugin_render_t kRenderExtension = {
    [](const clap_plugin_t*) { return false; },
    forward<&PI::set_render, false, clap_plugin_render_mode>,
};

// A count of 0 for a foreign pointer leaves the host no page index to ask for.
const clap_plugin_remote_controls_t kRemoteControlsExtension = {
    forward<&PI::page_count, 0u>,
    forward<&PI::page, false, std::uint32_t, clap_remote_controls_page_t*>,
};

}  // namespace fw
