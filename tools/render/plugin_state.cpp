/*
 * Moves a plug-in's state in and out through its CLAP state extension, wrapping memory or a file
 * in the stream the plug-in reads or writes. Both directions look up the extension first and stop
 * with the same error when it is absent.
 */
#include "plugin_state.h"

#include <clap/ext/state.h>

#include <cstring>
#include <string>
#include <string_view>

#include "framework/clap_host/file_streams.h"
#include "framework/clap_host/memory_streams.h"

namespace render {
namespace {

const clap_plugin_state_t* state_extension(const PluginInstance& plugin) {
  const auto* state = plugin.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  // Half an extension counts as none: both functions are required, though each caller uses only
  // one.
  return state != nullptr && state->save != nullptr && state->load != nullptr ? state : nullptr;
}

Failure no_state(const PluginInstance& plugin) {
  return Failure{std::string(plugin.name()) + " cannot save or load a state"};
}

}  // namespace

Status load_state(PluginInstance& plugin, std::span<const uint8_t> bytes) {
  const clap_plugin_state_t* state = state_extension(plugin);
  if (state == nullptr) return no_state(plugin);
  clap_hosting::MemoryInputStream stream(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const bool loaded = state->load(plugin.clap(), stream.clap());
  // Loading may make the plug-in ask for on_main_thread, so this runs even when the load failed.
  plugin.run_main_thread_callback();
  if (!loaded) return Failure{std::string(plugin.name()) + " rejected the state"};
  return {};
}

Status save_state(PluginInstance& plugin, TempFile& file) {
  const clap_plugin_state_t* state = state_extension(plugin);
  if (state == nullptr) return no_state(plugin);
  clap_hosting::FileOutputStream stream(file.fd(), 0, kMaxStateBytes);
  const bool saved = state->save(plugin.clap(), stream.clap());
  // Tested before saved: a file error names the real cause, and it fails the save even if the
  // plug-in returned true.
  if (stream.error() != 0) return file.failure(std::strerror(stream.error()));
  if (!saved) return Failure{std::string(plugin.name()) + " failed to save its state"};
  return {};
}

}  // namespace render
