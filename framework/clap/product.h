// What a product tells the framework about itself: the descriptor, its audio configurations, its
// note input, its remote-control pages and how to create its processor. A product defines
// fw::product() once; the framework's entry and factory answer hosts from it. [any]
#pragma once

#include <clap/plugin.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "framework/clap/processor.h"

namespace fw {

inline constexpr std::uint32_t kMaxChannels = 2;

// One main input and one main output port of equal width.
struct AudioConfig {
  std::string_view name;
  std::uint32_t channels = 2;  // 1 (port type "mono") or 2 ("stereo")
};

// Eight controls of a hardware controller page, named by parameter text id. An empty id marks an
// unused slot, which hosts receive as CLAP_INVALID_ID.
struct RemotePage {
  std::string_view section;
  std::string_view name;
  std::array<std::string_view, 8> params;
};

struct ProductInfo {
  const clap_plugin_descriptor_t* descriptor = nullptr;
  std::span<const AudioConfig> configs;  // the first is the default
  const char* note_input = nullptr;      // name of the one note input port; null for none
  std::span<const RemotePage> pages;
  std::unique_ptr<Processor> (*create)() = nullptr;
};

// Defined by the product.
const ProductInfo& product();

}  // namespace fw
