/*
 * Turns a path into a loaded, initialised CLAP library, or a message saying which step failed.
 * Open fills a Library step by step, and its Handle records what has to be undone, so an early
 * return unwinds just the steps that succeeded. The factory is asked for only after init.
 */
#include "framework/clap_host/library.h"

#include <filesystem>
#include <system_error>

#include "framework/clap_host/shared_library.h"

namespace clap_hosting {

// Deinit runs first because the entry and its code live inside the library being unloaded. Either
// pointer may be null after a partial open.
Library::Handle::~Handle() {
  if (entry != nullptr) entry->deinit();
  if (library != nullptr) unload_shared_library(library);
}

Result<Library> Library::open(const std::string& path) {
  std::error_code error;
  // Paths are UTF-8 on every system; Windows would read a narrow string in its ANSI code page.
  const std::filesystem::path absolute =
      std::filesystem::absolute(std::u8string(path.begin(), path.end()), error);
  // A directory fails here too, so a bundle folder is reported as not found.
  if (error || !std::filesystem::is_regular_file(absolute, error)) {
    return Failure{"plug-in not found: " + path};
  }
  Library clap;
  const std::u8string utf8 = absolute.u8string();  // what entry.init is given on every system
  clap.path_.assign(utf8.begin(), utf8.end());
  clap.handle_ = std::make_unique<Handle>();
  Handle& handle = *clap.handle_;
  Result<void*> loaded = load_shared_library(absolute);
  if (!loaded.ok()) return Failure{"cannot load plug-in: " + loaded.error()};
  handle.library = *loaded;

  const auto* entry =
      static_cast<const clap_plugin_entry_t*>(find_symbol(handle.library, "clap_entry"));
  if (entry == nullptr || entry->init == nullptr || entry->deinit == nullptr ||
      entry->get_factory == nullptr) {
    return Failure{path + " is not a CLAP plug-in (no usable clap_entry)"};
  }
  // Checked before init, so no entry function of an incompatible build is called.
  if (!clap_version_is_compatible(entry->clap_version)) {
    return Failure{path + " was built for an incompatible CLAP version"};
  }
  if (!entry->init(clap.path_.c_str())) return Failure{path + " failed to initialise"};
  // Set only once init has succeeded: a failed init is unloaded without deinit, while later
  // failures get both.
  handle.entry = entry;

  clap.factory_ =
      static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
  if (clap.factory_ == nullptr || clap.factory_->get_plugin_count == nullptr ||
      clap.factory_->get_plugin_descriptor == nullptr || clap.factory_->create_plugin == nullptr ||
      clap.factory_->get_plugin_count(clap.factory_) == 0) {
    return Failure{path + " offers no plug-in"};
  }
  // Only the first descriptor is checked; those at index 1 and up are not looked at here.
  clap.descriptor_ = clap.factory_->get_plugin_descriptor(clap.factory_, 0);
  if (clap.descriptor_ == nullptr || clap.descriptor_->id == nullptr) {
    return Failure{path + " offers no valid plug-in descriptor"};
  }
  return clap;
}

}  // namespace clap_hosting
