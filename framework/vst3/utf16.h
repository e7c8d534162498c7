// Texts between our UTF-8 and the UTF-16 strings of VST3 interfaces. [any]
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::vst3_front {

// Writes `text` into `out` (room for `capacity` units, terminator included), cut at a whole
// character, never inside a surrogate pair. Malformed UTF-8 becomes U+FFFD.
void copy_utf16(std::string_view text, char16_t* out, std::size_t capacity);

// The UTF-8 form of a NUL-terminated UTF-16 text, read up to `limit` units. Unpaired surrogates
// become U+FFFD.
std::string to_utf8(const char16_t* text, std::size_t limit);

}  // namespace fw::vst3_front
