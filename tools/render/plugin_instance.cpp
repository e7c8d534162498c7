/*
 * Wraps one hosted CLAP plug-in so that optional extensions may be missing and activation is
 * undone on destruction. Extension functions are called only after both the extension and its
 * function pointer prove non-null, and active_ pairs each successful activate with one deactivate.
 */
#include "plugin_instance.h"

#include <clap/ext/latency.h>

#include "framework/clap/ext_extra.h"

namespace render {

Result<std::unique_ptr<PluginInstance>> PluginInstance::create(const clap_hosting::Library& library,
                                                               Host& host) {
  auto created = clap_hosting::Instance::create(library, host.clap());
  if (!created.ok()) return Failure{created.error()};
  // Plain new, because the constructor is private and std::make_unique could not reach it.
  std::unique_ptr<PluginInstance> instance(new PluginInstance(std::move(*created), host));
  // Serves a callback the plug-in may have requested while it was being created.
  instance->run_main_thread_callback();
  return instance;
}

PluginInstance::~PluginInstance() {
  deactivate();
}

void PluginInstance::prefer_offline_render() {
  const auto* render = extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
  if (render != nullptr && render->set != nullptr) render->set(clap(), CLAP_RENDER_OFFLINE);
}

void PluginInstance::run_main_thread_callback() {
  if (host_.take_callback_request()) clap()->on_main_thread(clap());
}

Status PluginInstance::activate(double sample_rate, uint32_t max_frames) {
  if (!clap()->activate(clap(), sample_rate, 1, max_frames)) {
    // The cast drops the decimals std::to_string gives a double: 44100.0 reads as 44100, not
    // 44100.000000.
    return Failure{std::string(name()) + " refused to activate at " +
                   std::to_string(static_cast<long long>(sample_rate)) + " Hz"};
  }
  active_ = true;
  return {};
}

void PluginInstance::deactivate() {
  // Lets the destructor call this even if activation never happened or was already undone.
  if (!active_) return;
  clap()->deactivate(clap());
  active_ = false;
}

uint32_t PluginInstance::latency() const {
  const auto* latency = extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
  return latency != nullptr && latency->get != nullptr ? latency->get(clap()) : 0;
}

bool PluginInstance::start_processing() {
  return clap()->start_processing(clap());
}
void PluginInstance::stop_processing() {
  clap()->stop_processing(clap());
}
clap_process_status PluginInstance::process(const clap_process_t& p) {
  return clap()->process(clap(), &p);
}

}  // namespace render
