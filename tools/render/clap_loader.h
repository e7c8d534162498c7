#pragma once
// Opens a .clap through its C ABI only: dlopen, clap_entry, init, the plug-in factory.
// [main] Everything here runs on the main thread; the library stays loaded while this lives.

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <memory>
#include <string>

#include "result.h"

namespace render {

class ClapLibrary {
 public:
  // Loads the library at `path` and picks the first plug-in of its factory.
  static Result<ClapLibrary> open(const std::string& path);

  const clap_plugin_factory_t& factory() const { return *factory_; }
  const clap_plugin_descriptor_t& descriptor() const { return *descriptor_; }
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

}  // namespace render
