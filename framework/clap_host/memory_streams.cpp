/*
 * Serves the CLAP stream callbacks from a string that grows with each write and a view that
 * shrinks from the front with each read. The callbacks find their object through ctx and return
 * the bytes moved, or -1 for a null buffer.
 */
#include "framework/clap_host/memory_streams.h"

#include <algorithm>
#include <cstring>

namespace clap_hosting {

MemoryOutputStream::MemoryOutputStream(std::size_t chunk) : stream_{this, write}, chunk_(chunk) {}

std::int64_t MemoryOutputStream::write(const clap_ostream_t* stream, const void* buffer,
                                       std::uint64_t size) {
  auto* self = static_cast<MemoryOutputStream*>(stream->ctx);
  if (buffer == nullptr) return -1;
  // A short count is no error: with a chunk of 4, writing 10 bytes takes calls of 4, 4 and 2.
  const std::uint64_t n = self->chunk_ == 0 ? size : std::min<std::uint64_t>(size, self->chunk_);
  self->bytes_.append(static_cast<const char*>(buffer), n);
  return static_cast<std::int64_t>(n);
}

MemoryInputStream::MemoryInputStream(std::string_view bytes, std::size_t chunk)
    : stream_{this, read}, rest_(bytes), chunk_(chunk) {}

std::int64_t MemoryInputStream::read(const clap_istream_t* stream, void* buffer,
                                     std::uint64_t size) {
  auto* self = static_cast<MemoryInputStream*>(stream->ctx);
  if (buffer == nullptr) return -1;
  // With nothing left this is 0, which CLAP reads as the end of the stream.
  std::uint64_t n = std::min<std::uint64_t>(size, self->rest_.size());
  if (self->chunk_ != 0) n = std::min<std::uint64_t>(n, self->chunk_);
  if (n > 0) std::memcpy(buffer, self->rest_.data(), n);
  self->rest_.remove_prefix(n);
  return static_cast<std::int64_t>(n);
}

}  // namespace clap_hosting
