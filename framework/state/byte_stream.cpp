/*
 * Puts a state body behind its length on the way out and takes it off again on the way in, with
 * both directions built on loops that resume wherever a partial transfer stopped.
 */
#include "framework/state/byte_stream.h"

#include <array>

namespace fw {
namespace {

bool write_all(StateWriter& stream, const char* data, std::uint64_t size) {
  while (size > 0) {
    const std::int64_t written = stream.write_some(data, size);
    // A count above the request would wrap the unsigned size and send the loop past the buffer, so
    // it fails like 0 or a negative.
    if (written <= 0 || static_cast<std::uint64_t>(written) > size) return false;
    data += written;
    size -= static_cast<std::uint64_t>(written);
  }
  return true;
}

bool read_all(StateReader& stream, char* data, std::uint64_t size) {
  while (size > 0) {
    const std::int64_t got = stream.read_some(data, size);
    if (got <= 0 || static_cast<std::uint64_t>(got) > size) return false;
    data += got;
    size -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

// False can come after part of the frame is already in the stream.
bool write_framed(StateWriter& stream, std::string_view body) {
  std::array<char, 8> header{};
  std::uint64_t length = body.size();
  // Shifting fixes the byte order on any machine: 300 (0x012C) becomes 2C 01 and six zeros.
  for (auto& byte : header) {
    byte = static_cast<char>(length & 0xFF);
    length >>= 8;
  }
  return write_all(stream, header.data(), header.size()) &&
         write_all(stream, body.data(), body.size());
}

std::optional<std::string> read_framed(StateReader& stream) {
  std::array<char, 8> header{};
  if (!read_all(stream, header.data(), header.size())) return std::nullopt;
  std::uint64_t length = 0;
  for (std::size_t i = header.size(); i-- > 0;) {
    // Without the unsigned cast, a byte of 0x80 or more could sign-extend and overwrite the higher
    // bits.
    length = (length << 8) | static_cast<unsigned char>(header[i]);
  }
  if (length > kMaxStateBytes) return std::nullopt;
  std::string body(static_cast<std::size_t>(length), '\0');
  if (!read_all(stream, body.data(), length)) return std::nullopt;
  return body;
}

}  // namespace fw
