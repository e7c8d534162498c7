// Loading a shared library and finding a symbol in it: the one piece of the host library that
// differs between systems, one file each (shared_library_posix.cpp, shared_library_win32.cpp).
// [main]
#pragma once

#include <filesystem>

#include "framework/clap_host/result.h"

namespace clap_hosting {

// Loads the library at an absolute path with every symbol resolved at once; the failure is the
// system's own words.
Result<void*> load_shared_library(const std::filesystem::path& path);
void* find_symbol(void* library, const char* name);
void unload_shared_library(void* library);

}  // namespace clap_hosting
