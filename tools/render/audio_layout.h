#pragma once
// Gives the plug-in one main input and one main output with the file's channel count: through
// audio-ports-config when offered, else by checking the fixed ports it has.

#include <cstdint>

#include "plugin_instance.h"
#include "result.h"

namespace render {

// [main, deactivated]
Status select_audio_layout(PluginInstance& plugin, uint32_t channels);

}  // namespace render
