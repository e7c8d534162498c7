// The CLAP descriptor of the product, built from its ProductInfo on first use and kept for the
// library's life: hosts compare the pointers they get. [any]
#pragma once

#include <clap/plugin.h>

namespace fw {

const clap_plugin_descriptor_t& clap_descriptor();

}  // namespace fw
