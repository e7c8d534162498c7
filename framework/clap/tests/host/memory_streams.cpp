#include "framework/clap/tests/host/memory_streams.h"

#include <algorithm>
#include <cstring>

namespace clap_test {

OutputStream::OutputStream(std::size_t chunk) : stream_{this, write}, chunk_(chunk) {}

std::int64_t OutputStream::write(const clap_ostream_t* stream, const void* buffer,
                                 std::uint64_t size) {
  auto* self = static_cast<OutputStream*>(stream->ctx);
  if (std::this_thread::get_id() != self->owner_) self->wrong_thread_ = true;
  if (buffer == nullptr) return -1;
  const std::uint64_t n = self->chunk_ == 0 ? size : std::min<std::uint64_t>(size, self->chunk_);
  self->bytes_.append(static_cast<const char*>(buffer), n);
  return static_cast<std::int64_t>(n);
}

InputStream::InputStream(std::string_view bytes, std::size_t chunk)
    : stream_{this, read}, bytes_(bytes), chunk_(chunk) {}

std::int64_t InputStream::read(const clap_istream_t* stream, void* buffer, std::uint64_t size) {
  auto* self = static_cast<InputStream*>(stream->ctx);
  if (std::this_thread::get_id() != self->owner_) self->wrong_thread_ = true;
  if (buffer == nullptr) return -1;
  std::uint64_t n = std::min<std::uint64_t>(size, self->bytes_.size() - self->position_);
  if (self->chunk_ != 0) n = std::min<std::uint64_t>(n, self->chunk_);
  std::memcpy(buffer, self->bytes_.data() + self->position_, n);
  self->position_ += n;
  return static_cast<std::int64_t>(n);
}

}  // namespace clap_test
