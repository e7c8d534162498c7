// Copying a text into a fixed C buffer of a host struct: always NUL-terminated, cut short at a
// UTF-8 character boundary when it does not fit. [any]
#pragma once

#include <cstddef>
#include <string_view>

namespace fw {

void copy_text(std::string_view text, char* buffer, std::size_t capacity);

}  // namespace fw
