/*
 * Creates a plug-in through the library's factory, checks its function table, then initialises it.
 * A step that fails after creation destroys the plug-in before the Failure is returned, so an
 * Instance only ever wraps one whose init succeeded, and its destructor gives that one back.
 */
#include "framework/clap_host/instance.h"

#include <string>
#include <utility>

namespace clap_hosting {
namespace {

// What passes here may be called later without a null test; reset is not among the pointers
// checked.
bool has_lifecycle(const clap_plugin_t& p) {
  return p.init != nullptr && p.destroy != nullptr && p.activate != nullptr &&
         p.deactivate != nullptr && p.start_processing != nullptr && p.stop_processing != nullptr &&
         p.process != nullptr && p.get_extension != nullptr && p.on_main_thread != nullptr;
}

}  // namespace

Result<Instance> Instance::create(const Library& library, const clap_host_t* host, const char* id) {
  const clap_plugin_factory_t& factory = library.factory();
  const clap_plugin_t* plugin =
      factory.create_plugin(&factory, host, id != nullptr ? id : library.descriptor().id);
  if (plugin == nullptr) return Failure{library.path() + " could not create its plug-in"};
  if (!has_lifecycle(*plugin)) {
    // destroy may itself be the missing pointer.
    if (plugin->destroy != nullptr) plugin->destroy(plugin);
    return Failure{library.path() + " has an incomplete plug-in interface"};
  }
  if (!plugin->init(plugin)) {
    plugin->destroy(plugin);
    return Failure{library.path() + ": the plug-in failed to initialise"};
  }
  return Instance(plugin);
}

// The source is left with null, so destroy runs once; a moved-from Instance must not be asked for
// its name or extensions.
Instance::Instance(Instance&& other) noexcept : plugin_(std::exchange(other.plugin_, nullptr)) {}

Instance::~Instance() {
  if (plugin_ != nullptr) plugin_->destroy(plugin_);
}

const char* Instance::name() const {
  return plugin_->desc != nullptr && plugin_->desc->name != nullptr ? plugin_->desc->name : "?";
}

}  // namespace clap_hosting
