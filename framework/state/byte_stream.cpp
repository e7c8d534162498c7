/*
 * Writes and reads one length-prefixed body. Both directions send the header and then the body
 * through a loop that runs until the full count has moved or the stream fails. After a failure the
 * stream may be left partway through.
 */
#include "framework/state/byte_stream.h"

#include <array>

namespace fw {
namespace {

bool write_all(const clap_ostream_t* stream, const char* data, std::uint64_t size) {
  while (size > 0) {
    const std::int64_t written = stream->write(stream, data, size);
    // Zero counts as failure, or the loop might never end. A count above the request would make
    // size wrap around.
    if (written <= 0 || static_cast<std::uint64_t>(written) > size) return false;
    data += written;
    size -= static_cast<std::uint64_t>(written);
  }
  return true;
}

bool read_all(const clap_istream_t* stream, char* data, std::uint64_t size) {
  while (size > 0) {
    const std::int64_t got = stream->read(stream, data, size);
    if (got <= 0 || static_cast<std::uint64_t>(got) > size) return false;
    data += got;
    size -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

bool write_framed(const clap_ostream_t* stream, std::string_view body) {
  if (stream == nullptr || stream->write == nullptr) return false;
  std::array<char, 8> header{};
  std::uint64_t length = body.size();
  // Lowest byte first: a length of 300 is stored as 2C 01 and six zero bytes.
  for (auto& byte : header) {
    byte = static_cast<char>(length & 0xFF);
    length >>= 8;
  }
  return write_all(stream, header.data(), header.size()) &&
         write_all(stream, body.data(), body.size());
}

std::optional<std::string> read_framed(const clap_istream_t* stream) {
  if (stream == nullptr || stream->read == nullptr) return std::nullopt;
  std::array<char, 8> header{};
  if (!read_all(stream, header.data(), header.size())) return std::nullopt;
  std::uint64_t length = 0;
  for (std::size_t i = header.size(); i-- > 0;) {
    // Without the unsigned cast, a byte from 0x80 up could be sign-extended and spoil the higher
    // bits.
    length = (length << 8) | static_cast<unsigned char>(header[i]);
  }
  if (length > kMaxStateBytes) return std::nullopt;
  std::string body(static_cast<std::size_t>(length), '\0');
  if (!read_all(stream, body.data(), length)) return std::nullopt;
  return body;
}

}  // namespace fw
