// A .clap file opened the way hosts open it: the path made absolute (so the system never searches
// its library path for a bare name), loaded with every symbol resolved at once (a missing one
// fails here) and kept to itself (shared_library.h), clap_entry checked for a usable table and a
// compatible version, entry.init with the path, and a factory offering at least one plug-in with
// a usable first descriptor. entry.deinit runs before the library is unloaded, when the Library
// goes. Every failure is a message naming the file.
// [main]
#pragma once

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <memory>
#include <string>

#include "framework/clap_host/result.h"

namespace clap_hosting {

class Library {
 public:
  // `path` is UTF-8.
  static Result<Library> open(const std::string& path);

  const clap_plugin_entry_t& entry() const { return *handle_->entry; }
  const clap_plugin_factory_t& factory() const { return *factory_; }
  // The factory's first plug-in.
  const clap_plugin_descriptor_t& descriptor() const { return *descriptor_; }
  // The absolute path the library was opened with.
  const std::string& path() const { return path_; }

 private:
  struct Handle {
    void* library = nullptr;
    const clap_plugin_entry_t* entry = nullptr;  // set once init succeeded
    ~Handle();
  };

  std::unique_ptr<Handle> handle_;
  const clap_plugin_factory_t* factory_ = nullptr;
  const clap_plugin_descriptor_t* descriptor_ = nullptr;
  std::string path_;
};

}  // namespace clap_hosting
