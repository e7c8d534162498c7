// Moving a saved state through the host's streams: an 8-byte little-endian length, then that
// many bytes. Streams may move fewer bytes than asked, so both directions loop. A length beyond
// kMaxStateBytes is refused before anything is allocated, so a corrupt length costs nothing.
// [main]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/state/state_stream.h"

namespace fw {

// Far above any real state (a few kilobytes), far below what a host could not spare.
inline constexpr std::uint64_t kMaxStateBytes = std::uint64_t{1} << 20;

bool write_framed(StateWriter& stream, std::string_view body);
// Nothing on a short read, a stream error or a length above kMaxStateBytes.
std::optional<std::string> read_framed(StateReader& stream);

}  // namespace fw
