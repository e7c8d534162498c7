#pragma once
// The two CLAP 1.2 extensions this host uses that Debian's CLAP 1.1.1 headers lack, declared
// from the published standard with its ids and member order. Layouts did not change in 1.2.x.

#include <clap/id.h>
#include <clap/plugin.h>
#include <clap/string-sizes.h>

#include <cstdint>

extern "C" {

// Named presets of the main ports, selectable while the plug-in is deactivated.
static constexpr char kClapExtAudioPortsConfig[] = "clap.audio-ports-config";

typedef struct clap_audio_ports_config {
  clap_id id;
  char name[CLAP_NAME_SIZE];
  uint32_t input_port_count;
  uint32_t output_port_count;
  bool has_main_input;
  uint32_t main_input_channel_count;
  const char* main_input_port_type;
  bool has_main_output;
  uint32_t main_output_channel_count;
  const char* main_output_port_type;
} clap_audio_ports_config_t;

typedef struct clap_plugin_audio_ports_config {
  uint32_t (*count)(const clap_plugin_t* plugin);  // [main]
  bool (*get)(const clap_plugin_t* plugin, uint32_t index,
              clap_audio_ports_config_t* config);                  // [main]
  bool (*select)(const clap_plugin_t* plugin, clap_id config_id);  // [main, deactivated]
} clap_plugin_audio_ports_config_t;

// Tells the plug-in whether it runs against a real-time deadline.
static constexpr char kClapExtRender[] = "clap.render";

typedef int32_t clap_plugin_render_mode;
static constexpr clap_plugin_render_mode kClapRenderOffline = 1;

typedef struct clap_plugin_render {
  bool (*has_hard_realtime_requirement)(const clap_plugin_t* plugin);      // [main]
  bool (*set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);  // [main]
} clap_plugin_render_t;

}  // extern "C"
