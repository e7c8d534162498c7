// The least a host can offer a plug-in: no extension, every request ignored. For hosts that need
// nothing back from the plug-in, as a benchmark timing process. [any]
#pragma once

#include <clap/host.h>

namespace clap_hosting {

const clap_host_t* bare_host();

}  // namespace clap_hosting
