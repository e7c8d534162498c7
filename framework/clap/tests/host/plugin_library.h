// A .clap file opened the way hosts open it (clap_hosting::Library: dlopen with RTLD_NOW |
// RTLD_LOCAL, so a missing symbol fails at once, clap_entry, entry.init with the file's path,
// and entry.deinit before dlclose), kept with its error so tests can assert on it. [main]
#pragma once

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <optional>
#include <string>

#include "framework/clap_host/library.h"

namespace clap_test {

class PluginLibrary {
 public:
  explicit PluginLibrary(std::string path);
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Empty when the library loaded and initialised; otherwise why not.
  const std::string& error() const { return error_; }
  // Null when the library did not load.
  const clap_hosting::Library* library() const { return library_ ? &*library_ : nullptr; }
  const clap_plugin_entry_t* entry() const { return entry_; }
  const clap_plugin_factory_t* factory() const { return factory_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string error_;
  std::optional<clap_hosting::Library> library_;
  const clap_plugin_entry_t* entry_ = nullptr;
  const clap_plugin_factory_t* factory_ = nullptr;
};

}  // namespace clap_test
