#pragma once
// The plug-in's saved state, as opaque bytes passed through CLAP streams: loaded from bytes read
// beforehand, saved straight into the file that keeps it. [main]

#include <cstddef>
#include <cstdint>
#include <span>

#include "file_io.h"
#include "plugin_instance.h"
#include "result.h"

namespace render {

// No state we save or load may exceed this; a plug-in writing more is treated as failing.
inline constexpr size_t kMaxStateBytes = size_t{64} << 20;

Status load_state(PluginInstance& plugin, std::span<const uint8_t> bytes);
// Writes the state into `file`, which stays uncommitted.
Status save_state(PluginInstance& plugin, TempFile& file);

}  // namespace render
