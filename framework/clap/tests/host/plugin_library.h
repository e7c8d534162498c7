// A .clap file opened the way hosts open it: dlopen with RTLD_NOW | RTLD_LOCAL (so a missing
// symbol fails at once), clap_entry looked up, entry.init called with the file's path, and
// entry.deinit before dlclose. [main]
#pragma once

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <string>

namespace clap_test {

class PluginLibrary {
 public:
  explicit PluginLibrary(std::string path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Empty when the library loaded and initialised; otherwise why not.
  const std::string& error() const { return error_; }
  const clap_plugin_entry_t* entry() const { return entry_; }
  const clap_plugin_factory_t* factory() const { return factory_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string error_;
  void* handle_ = nullptr;
  const clap_plugin_entry_t* entry_ = nullptr;
  const clap_plugin_factory_t* factory_ = nullptr;
  bool initialised_ = false;
};

}  // namespace clap_test
