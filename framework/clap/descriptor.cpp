/*
 * Lays ProductInfo out as the C struct hosts read, using two function-local statics, the second
 * pointing into the first.
 */
#include "framework/clap/descriptor.h"

#include <vector>

#include "framework/clap/entry.h"
#include "framework/plugin/product.h"

namespace fw {

const clap_plugin_descriptor_t& clap_descriptor() {
  // Static because the descriptor keeps features.data(): the array must live as long as it does
  // and not grow afterwards.
  static std::vector<const char*> features = [] {
    std::vector<const char*> words(product().features.begin(), product().features.end());
    // Readers find the end of the list by this null.
    words.push_back(nullptr);
    return words;
  }();
  static const clap_plugin_descriptor_t descriptor = [] {
    const ProductInfo& info = product();
    return clap_plugin_descriptor_t{kClapVersion,     info.clap_id,   info.name, info.vendor,
                                    info.url,         nullptr,        nullptr,   info.version,
                                    info.description, features.data()};
  }();
  return descriptor;
}

}  // namespace fw
