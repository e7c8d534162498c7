// latency, tail, render and remote-controls of a PluginInstance.
#include <climits>
#include <cstdint>

#include "framework/clap/plugin_instance.h"
#include "framework/clap/text_copy.h"
#include "framework/params/param_id.h"

namespace fw {

std::uint32_t PluginInstance::latency() const {
  return initialized() && on_main() ? core_.latency() : 0;
}

// No tail before the first block that asked to be kept alive, an infinite one after it.
std::uint32_t PluginInstance::tail() const {
  return tail_infinite_.load() ? static_cast<std::uint32_t>(INT32_MAX) : 0;
}

bool PluginInstance::set_render(clap_plugin_render_mode mode) const {
  // The processing is the same in both modes; offline rendering changes nothing here.
  return may_describe() && (mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE);
}

std::uint32_t PluginInstance::page_count() const {
  return may_describe() ? static_cast<std::uint32_t>(product_.pages.size()) : 0;
}

bool PluginInstance::page(std::uint32_t index, clap_remote_controls_page_t* page) const {
  if (!may_describe() || index >= product_.pages.size() || page == nullptr) return false;
  const RemotePage& source = product_.pages[index];
  copy_text(source.section, page->section_name, sizeof(page->section_name));
  page->page_id = index;
  copy_text(source.name, page->page_name, sizeof(page->page_name));
  for (std::size_t slot = 0; slot < source.params.size(); ++slot) {
    const Param* param = source.params[slot].empty() ? nullptr : params_.find(source.params[slot]);
    page->param_ids[slot] = param != nullptr ? param->hash() : CLAP_INVALID_ID;
  }
  page->is_for_preset = false;
  return true;
}

}  // namespace fw
