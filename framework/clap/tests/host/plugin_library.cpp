#include "framework/clap/tests/host/plugin_library.h"

#include <dlfcn.h>

namespace clap_test {

PluginLibrary::PluginLibrary(std::string path) : path_(std::move(path)) {
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : "dlopen failed";
    return;
  }
  entry_ = static_cast<const clap_plugin_entry_t*>(dlsym(handle_, "clap_entry"));
  if (entry_ == nullptr) {
    error_ = "no clap_entry symbol";
    return;
  }
  if (!clap_version_is_compatible(entry_->clap_version)) {
    error_ = "incompatible CLAP version";
    return;
  }
  initialised_ = entry_->init(path_.c_str());
  if (!initialised_) {
    error_ = "entry.init failed";
    return;
  }
  factory_ = static_cast<const clap_plugin_factory_t*>(entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
  if (factory_ == nullptr) error_ = "no plug-in factory";
}

PluginLibrary::~PluginLibrary() {
  if (initialised_) entry_->deinit();
  if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace clap_test
