#include "framework/clap_host/file_streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace clap_hosting {
namespace {

// A call moves at most 1 GiB, well inside what read and write take in one go.
constexpr std::uint64_t kMaxCall = std::uint64_t{1} << 30;

std::uint64_t allowed(std::uint64_t size, std::size_t chunk) {
  return std::min(chunk == 0 ? size : std::min<std::uint64_t>(size, chunk), kMaxCall);
}

// Bytes moved by `call` (retried when a signal interrupts it), or -1 with its errno in `error`.
template <typename Call>
std::int64_t moved(Call call, int& error) {
  ssize_t done = 0;
  do {
    done = call();
  } while (done < 0 && errno == EINTR);
  if (done < 0) {
    error = errno;
    return -1;
  }
  return done;
}

}  // namespace

FileOutputStream::FileOutputStream(int fd, std::size_t chunk, std::uint64_t limit)
    : stream_{this, write}, fd_(fd), chunk_(chunk), limit_(limit) {}

std::int64_t FileOutputStream::write(const clap_ostream_t* stream, const void* buffer,
                                     std::uint64_t size) {
  auto* self = static_cast<FileOutputStream*>(stream->ctx);
  if (buffer == nullptr || size > self->limit_ - self->written_) return -1;
  const std::uint64_t n = allowed(size, self->chunk_);
  const std::int64_t done = moved([&] { return ::write(self->fd_, buffer, n); }, self->error_);
  if (done > 0) self->written_ += static_cast<std::uint64_t>(done);
  return done;
}

FileInputStream::FileInputStream(int fd, std::size_t chunk)
    : stream_{this, read}, fd_(fd), chunk_(chunk) {}

std::int64_t FileInputStream::read(const clap_istream_t* stream, void* buffer, std::uint64_t size) {
  auto* self = static_cast<FileInputStream*>(stream->ctx);
  if (buffer == nullptr) return -1;
  const std::uint64_t n = allowed(size, self->chunk_);
  return moved([&] { return ::read(self->fd_, buffer, n); }, self->error_);
}

}  // namespace clap_hosting
