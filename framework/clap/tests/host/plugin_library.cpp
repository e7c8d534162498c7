/*
 * Opens the library once, in the constructor, and keeps either the error text or the library with
 * its entry and factory pointers.
 */
#include "framework/clap/tests/host/plugin_library.h"

#include <utility>

namespace clap_test {

PluginLibrary::PluginLibrary(std::string path) : path_(std::move(path)) {
  auto library = clap_hosting::Library::open(path_);
  if (!library.ok()) {
    error_ = library.error();
    return;
  }
  library_.emplace(std::move(*library));
  entry_ = &library_->entry();
  factory_ = &library_->factory();
}

}  // namespace clap_test
