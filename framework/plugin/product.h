// What a product tells the framework about itself, in no format's terms: its names and ids for
// each plug-in format, its audio configurations, its note input, its remote-control pages and how
// to create its processor. A product defines fw::product() once; each format's entry and factory
// answer hosts from it. [any]
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "framework/plugin/processor.h"

namespace fw {

inline constexpr std::uint32_t kMaxChannels = 2;

// One main input and one main output port of equal width.
struct AudioConfig {
  std::string_view name;
  std::uint32_t channels = 2;  // 1 (mono) or 2 (stereo)
};

// Eight controls of a hardware controller page, named by parameter text id. An empty id marks an
// unused slot.
struct RemotePage {
  std::string_view section;
  std::string_view name;
  std::array<std::string_view, 8> params;
};

// A VST3 class id as its four 32-bit words, in the order its 32-digit text form prints them; each
// system lays the words out in memory its own way.
using ClassId = std::array<std::uint32_t, 4>;

struct ProductInfo {
  // Texts hosts show, NUL-terminated since formats copy them as C strings.
  const char* name = "";
  const char* vendor = "";
  const char* url = "";
  const char* version = "";
  const char* description = "";
  std::span<const char* const> features;  // CLAP feature words, in order
  const char* clap_id = "";               // reverse-domain; projects find the plug-in by it
  ClassId vst3_class_id{};                // chosen once; projects find the plug-in by it
  const char* vst3_subcategories = "";    // '|'-separated, "Fx|Dynamics"
  std::span<const AudioConfig> configs;   // the first is the default
  const char* note_input = nullptr;       // name of the one note input; null for none
  std::span<const RemotePage> pages;
  std::unique_ptr<Processor> (*create)() = nullptr;
};

// Defined by the product.
const ProductInfo& product();

}  // namespace fw
