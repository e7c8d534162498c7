#include "plugin_state.h"

#include <clap/ext/state.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace render {
namespace {

struct Reader {
  std::span<const uint8_t> rest;
};

int64_t read_stream(const clap_istream_t* stream, void* buffer, uint64_t size) {
  auto& reader = *static_cast<Reader*>(stream->ctx);
  const size_t count = static_cast<size_t>(std::min<uint64_t>(size, reader.rest.size()));
  if (count > 0) std::memcpy(buffer, reader.rest.data(), count);
  reader.rest = reader.rest.subspan(count);
  return static_cast<int64_t>(count);
}

int64_t write_stream(const clap_ostream_t* stream, const void* buffer, uint64_t size) {
  auto& bytes = *static_cast<std::vector<uint8_t>*>(stream->ctx);
  if (size > kMaxStateBytes - bytes.size()) return -1;
  const auto* data = static_cast<const uint8_t*>(buffer);
  bytes.insert(bytes.end(), data, data + size);
  return static_cast<int64_t>(size);
}

const clap_plugin_state_t* state_extension(const PluginInstance& plugin) {
  const auto* state = plugin.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  return state != nullptr && state->save != nullptr && state->load != nullptr ? state : nullptr;
}

Failure no_state(const PluginInstance& plugin) {
  return Failure{std::string(plugin.name()) + " cannot save or load a state"};
}

}  // namespace

Status load_state(PluginInstance& plugin, std::span<const uint8_t> bytes) {
  const clap_plugin_state_t* state = state_extension(plugin);
  if (state == nullptr) return no_state(plugin);
  Reader reader{bytes};
  const clap_istream_t stream{&reader, read_stream};
  const bool loaded = state->load(plugin.clap(), &stream);
  plugin.run_main_thread_callback();
  if (!loaded) return Failure{std::string(plugin.name()) + " rejected the state"};
  return {};
}

Result<std::vector<uint8_t>> save_state(PluginInstance& plugin) {
  const clap_plugin_state_t* state = state_extension(plugin);
  if (state == nullptr) return no_state(plugin);
  std::vector<uint8_t> bytes;
  const clap_ostream_t stream{&bytes, write_stream};
  if (!state->save(plugin.clap(), &stream)) {
    return Failure{std::string(plugin.name()) + " failed to save its state"};
  }
  return bytes;
}

}  // namespace render
