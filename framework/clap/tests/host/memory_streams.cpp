/*
 * Wraps the host library's memory streams: the callbacks recover the object from ctx, note a call
 * from a foreign thread and pass it on either way. ctx holds the object's own address, so it must
 * not move while in use.
 */
#include "framework/clap/tests/host/memory_streams.h"

namespace clap_test {

OutputStream::OutputStream(std::size_t chunk) : stream_{this, write}, memory_(chunk) {}

std::int64_t OutputStream::write(const clap_ostream_t* stream, const void* buffer,
                                 std::uint64_t size) {
  auto* self = static_cast<OutputStream*>(stream->ctx);
  if (std::this_thread::get_id() != self->owner_) self->wrong_thread_ = true;
  const clap_ostream_t* memory = self->memory_.clap();
  return memory->write(memory, buffer, size);
}

// memory_ is built over the member bytes_, so bytes_ has to stay declared before it.
InputStream::InputStream(std::string_view bytes, std::size_t chunk)
    : stream_{this, read}, bytes_(bytes), memory_(bytes_, chunk) {}

std::int64_t InputStream::read(const clap_istream_t* stream, void* buffer, std::uint64_t size) {
  auto* self = static_cast<InputStream*>(stream->ctx);
  if (std::this_thread::get_id() != self->owner_) self->wrong_thread_ = true;
  const clap_istream_t* memory = self->memory_.clap();
  return memory->read(memory, buffer, size);
}

}  // namespace clap_test
