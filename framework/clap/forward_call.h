// The entries of the extension tables: each calls a PluginInstance member on the instance behind
// the host's plug-in pointer, and answers a foreign pointer with `Fallback`. [per entry]
#pragma once

#include <clap/plugin.h>

#include "framework/clap/plugin_instance.h"

namespace fw {

template <auto Member, auto Fallback, typename... Args>
auto forward(const clap_plugin_t* plugin, Args... args) {
  auto* instance = PluginInstance::from(plugin);
  if (instance == nullptr) return static_cast<decltype((instance->*Member)(args...))>(Fallback);
  return (instance->*Member)(args...);
}

template <auto Member, typename... Args>
void forward_void(const clap_plugin_t* plugin, Args... args) {
  if (auto* instance = PluginInstance::from(plugin)) (instance->*Member)(args...);
}

}  // namespace fw
