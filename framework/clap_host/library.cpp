/*
 * Loads a shared object and goes from its clap_entry to the factory and the first descriptor,
 * returning a Failure at the first step that does not hold. The Handle takes over each resource as
 * it is gained, so an early return undoes just the steps that succeeded.
 */
#include "framework/clap_host/library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace clap_hosting {

// deinit is code inside the library, so it has to run before dlclose can unmap it. Either pointer
// may be null when opening stopped halfway.
Library::Handle::~Handle() {
  if (entry != nullptr) entry->deinit();
  if (library != nullptr) dlclose(library);
}

Result<Library> Library::open(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error || !std::filesystem::is_regular_file(absolute, error)) {
    return Failure{"plug-in not found: " + path};
  }
  Library clap;
  clap.path_ = absolute.string();
  // Held by pointer, so moving the Library passes the Handle on without running its destructor.
  clap.handle_ = std::make_unique<Handle>();
  Handle& handle = *clap.handle_;
  handle.library = dlopen(clap.path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle.library == nullptr) return Failure{std::string("cannot load plug-in: ") + dlerror()};

  const auto* entry = static_cast<const clap_plugin_entry_t*>(dlsym(handle.library, "clap_entry"));
  if (entry == nullptr || entry->init == nullptr || entry->deinit == nullptr ||
      entry->get_factory == nullptr) {
    return Failure{path + " is not a CLAP plug-in (no usable clap_entry)"};
  }
  if (!clap_version_is_compatible(entry->clap_version)) {
    return Failure{path + " was built for an incompatible CLAP version"};
  }
  if (!entry->init(clap.path_.c_str())) return Failure{path + " failed to initialise"};
  // Recorded only after init succeeded: a failed init gets no deinit, while the failures below do
  // get one.
  handle.entry = entry;

  clap.factory_ =
      static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
  if (clap.factory_ == nullptr || clap.factory_->get_plugin_count == nullptr ||
      clap.factory_->get_plugin_descriptor == nullptr || clap.factory_->create_plugin == nullptr ||
      clap.factory_->get_plugin_count(clap.factory_) == 0) {
    return Failure{path + " offers no plug-in"};
  }
  // The descriptor is the plug-in's own memory and must not be used once the Library is gone.
  clap.descriptor_ = clap.factory_->get_plugin_descriptor(clap.factory_, 0);
  if (clap.descriptor_ == nullptr || clap.descriptor_->id == nullptr) {
    return Failure{path + " offers no valid plug-in descriptor"};
  }
  return clap;
}

}  // namespace clap_hosting
