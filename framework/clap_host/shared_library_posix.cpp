#include <dlfcn.h>

#include <string>

#include "framework/clap_host/shared_library.h"

namespace clap_hosting {

// RTLD_LOCAL: the plug-in's symbols never satisfy another library's, nor another copy's.
Result<void*> load_shared_library(const std::filesystem::path& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return Failure{dlerror()};
  return library;
}

void* find_symbol(void* library, const char* name) {
  return dlsym(library, name);
}

void unload_shared_library(void* library) {
  dlclose(library);
}

}  // namespace clap_hosting
