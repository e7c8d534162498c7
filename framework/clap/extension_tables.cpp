/*
 * Fills the C tables whose addresses PluginInstance::extension() hands to the host. Each entry but
 * one is an instance of forward or forward_void, which turns the plug-in pointer back into a
 * PluginInstance and calls the named member, so checks of phase, thread and arguments stay in the
 * members. Entries are positional and must follow the field order of the CLAP struct.
 */
#include "framework/clap/extension_tables.h"

#include "framework/clap/plugin_instance.h"

namespace fw {
namespace {

// Calls `member` on the instance behind `plugin`, or returns `fallback` for a foreign pointer.
template <auto Member, auto Fallback, typename... Args>
auto forward(const clap_plugin_t* plugin, Args... args) {
  auto* instance = PluginInstance::from(plugin);
  // The cast gives both returns one type, as the deduced return type demands: a fallback of 0u or
  // false becomes whatever the member returns. The call inside decltype is not evaluated, so the
  // null instance is not used.
  if (instance == nullptr) return static_cast<decltype((instance->*Member)(args...))>(Fallback);
  return (instance->*Member)(args...);
}

template <auto Member, typename... Args>
void forward_void(const clap_plugin_t* plugin, Args... args) {
  if (auto* instance = PluginInstance::from(plugin)) (instance->*Member)(args...);
}

using PI = PluginInstance;

}  // namespace

// The extern declarations in the header give these const objects external linkage; without them
// each would be local to this translation unit.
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

// The first entry answers without looking up an instance, so it is false for a foreign pointer
// too.
const clap_plugin_render_t kRenderExtension = {
    [](const clap_plugin_t*) { return false; },
    forward<&PI::set_render, false, clap_plugin_render_mode>,
};

const clap_plugin_remote_controls_t kRemoteControlsExtension = {
    forward<&PI::page_count, 0u>,
    forward<&PI::page, false, std::uint32_t, clap_remote_controls_page_t*>,
};

// extension() offers this table only when the processor has an editor. gui_show and gui_hide share
// a signature, so a swap of the two would still compile.
const clap_plugin_gui_t kGuiExtension = {
    forward<&PI::gui_api_supported, false, const char*, bool>,
    forward<&PI::gui_preferred_api, false, const char**, bool*>,
    forward<&PI::gui_create, false, const char*, bool>,
    forward_void<&PI::gui_destroy>,
    forward<&PI::gui_set_scale, false, double>,
    forward<&PI::gui_size, false, std::uint32_t*, std::uint32_t*>,
    forward<&PI::gui_can_resize, false>,
    forward<&PI::gui_resize_hints, false, clap_gui_resize_hints_t*>,
    forward<&PI::gui_adjust_size, false, std::uint32_t*, std::uint32_t*>,
    forward<&PI::gui_set_size, false, std::uint32_t, std::uint32_t>,
    forward<&PI::gui_set_parent, false, const clap_window_t*>,
    forward<&PI::gui_set_transient, false, const clap_window_t*>,
    forward_void<&PI::gui_suggest_title, const char*>,
    forward<&PI::gui_show, false>,
    forward<&PI::gui_hide, false>,
};

}  // namespace fw
