// The one symbol a .clap exports, compiled into each plug-in module.
#include <clap/entry.h>

#include "framework/clap/entry.h"

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {
    fw::kClapVersion, fw::entry_init, fw::entry_deinit, fw::entry_get_factory};
