#include "framework/clap/text_copy.h"

#include <cstring>

namespace fw {

void copy_text(std::string_view text, char* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return;
  std::size_t length = text.size() < capacity ? text.size() : capacity - 1;
  // Never end inside a multi-byte character: back up over continuation bytes.
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

}  // namespace fw
