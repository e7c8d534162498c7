// The numeric id a host stores in automation and projects for a parameter: a 31-multiplier hash
// of the parameter's text id, so numeric ids stay stable however the list is reordered. Bit 31 is
// cleared, which keeps every id below CLAP_INVALID_ID and positive in hosts that store ids as
// signed numbers. Ids differing only in their last byte hash to neighbouring numbers. [any]
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

constexpr std::uint32_t param_hash(std::string_view id) {
  std::uint32_t h = 0;
  for (const char c : id) h = h * 31u + static_cast<unsigned char>(c);
  return h & 0x7fffffffu;
}

}  // namespace fw
