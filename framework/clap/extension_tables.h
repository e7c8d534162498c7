// The C function tables of the plug-in extensions; each entry forwards to the PluginInstance
// behind the plug-in pointer and answers a foreign pointer with false or zero. [per entry]
#pragma once

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include "framework/clap/ext_extra.h"

namespace fw {

extern const clap_plugin_audio_ports_t kAudioPortsExtension;
extern const clap_plugin_audio_ports_config_t kAudioPortsConfigExtension;
extern const clap_plugin_note_ports_t kNotePortsExtension;
extern const clap_plugin_params_t kParamsExtension;
extern const clap_plugin_state_t kStateExtension;
extern const clap_plugin_latency_t kLatencyExtension;
extern const clap_plugin_tail_t kTailExtension;
extern const clap_plugin_render_t kRenderExtension;
extern const clap_plugin_remote_controls_t kRemoteControlsExtension;

}  // namespace fw
