// The library entry and its plug-in factory, answering from the product's ProductInfo. init and
// deinit are reference-counted, so nested and repeated calls are safe; the factory exists only
// between them. A product's entry file defines the exported clap_entry from these functions:
//
//   extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {
//       fw::kClapVersion, fw::entry_init, fw::entry_deinit, fw::entry_get_factory};
//
// [any thread; never concurrently with other calls into the library, as hosts guarantee]
#pragma once

#include <clap/version.h>

namespace fw {

inline constexpr clap_version_t kClapVersion = {1, 2, 2};

bool entry_init(const char* plugin_path);
void entry_deinit();
const void* entry_get_factory(const char* factory_id);

}  // namespace fw
