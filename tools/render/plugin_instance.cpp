#include "plugin_instance.h"

#include <clap/ext/latency.h>

#include "framework/clap/ext_extra.h"

namespace render {
namespace {

bool has_lifecycle(const clap_plugin_t& p) {
  return p.init != nullptr && p.destroy != nullptr && p.activate != nullptr &&
         p.deactivate != nullptr && p.start_processing != nullptr && p.stop_processing != nullptr &&
         p.process != nullptr && p.get_extension != nullptr && p.on_main_thread != nullptr;
}

}  // namespace

Result<std::unique_ptr<PluginInstance>> PluginInstance::create(const ClapLibrary& library,
                                                               Host& host) {
  const clap_plugin_factory_t& factory = library.factory();
  const clap_plugin_t* plugin =
      factory.create_plugin(&factory, host.clap(), library.descriptor().id);
  if (plugin == nullptr) return Failure{library.path() + " could not create its plug-in"};
  if (!has_lifecycle(*plugin)) {
    if (plugin->destroy != nullptr) plugin->destroy(plugin);
    return Failure{library.path() + " has an incomplete plug-in interface"};
  }
  if (!plugin->init(plugin)) {
    plugin->destroy(plugin);
    return Failure{library.path() + ": the plug-in failed to initialise"};
  }
  std::unique_ptr<PluginInstance> instance(new PluginInstance(plugin, host));
  instance->run_main_thread_callback();
  return instance;
}

PluginInstance::~PluginInstance() {
  deactivate();
  plugin_->destroy(plugin_);
}

const char* PluginInstance::name() const {
  return plugin_->desc != nullptr && plugin_->desc->name != nullptr ? plugin_->desc->name : "?";
}

void PluginInstance::prefer_offline_render() {
  const auto* render = extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
  if (render != nullptr && render->set != nullptr) render->set(plugin_, CLAP_RENDER_OFFLINE);
}

void PluginInstance::run_main_thread_callback() {
  if (host_.take_callback_request()) plugin_->on_main_thread(plugin_);
}

Status PluginInstance::activate(double sample_rate, uint32_t max_frames) {
  if (!plugin_->activate(plugin_, sample_rate, 1, max_frames)) {
    return Failure{std::string(name()) + " refused to activate at " +
                   std::to_string(static_cast<long long>(sample_rate)) + " Hz"};
  }
  active_ = true;
  return {};
}

void PluginInstance::deactivate() {
  if (!active_) return;
  plugin_->deactivate(plugin_);
  active_ = false;
}

uint32_t PluginInstance::latency() const {
  const auto* latency = extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
  return latency != nullptr && latency->get != nullptr ? latency->get(plugin_) : 0;
}

bool PluginInstance::start_processing() {
  return plugin_->start_processing(plugin_);
}
void PluginInstance::stop_processing() {
  plugin_->stop_processing(plugin_);
}
clap_process_status PluginInstance::process(const clap_process_t& p) {
  return plugin_->process(plugin_, &p);
}

}  // namespace render
