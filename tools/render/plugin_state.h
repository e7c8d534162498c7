#pragma once
// The plug-in's saved state, as opaque bytes passed through CLAP streams. [main]

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "plugin_instance.h"
#include "result.h"

namespace render {

// No state we save or load may exceed this; a plug-in writing more is treated as failing.
inline constexpr size_t kMaxStateBytes = size_t{64} << 20;

Status load_state(PluginInstance& plugin, std::span<const uint8_t> bytes);
Result<std::vector<uint8_t>> save_state(PluginInstance& plugin);

}  // namespace render
