// State streams over an open file, for a host that keeps a state in a file of its own. Like
// buffered hosts they may move at most `chunk` bytes per call (0: what one system call moves);
// the output stream also refuses a write that would take it past `limit` bytes in all, so a
// runaway plug-in cannot fill the disk. A call that fails returns -1 to the plug-in and keeps
// the system's error number for the host's message. The descriptor stays the caller's.
// [the thread that owns the stream]
#pragma once

#include <clap/stream.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace clap_hosting {

class FileOutputStream {
 public:
  explicit FileOutputStream(int fd, std::size_t chunk = 0,
                            std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());
  FileOutputStream(const FileOutputStream&) = delete;
  FileOutputStream& operator=(const FileOutputStream&) = delete;

  const clap_ostream_t* clap() const { return &stream_; }
  std::uint64_t written() const { return written_; }
  // The errno of the write that failed; 0 while none has.
  int error() const { return error_; }

 private:
  static std::int64_t write(const clap_ostream_t* stream, const void* buffer, std::uint64_t size);

  clap_ostream_t stream_;
  int fd_;
  std::size_t chunk_;
  std::uint64_t limit_;
  std::uint64_t written_ = 0;
  int error_ = 0;
};

class FileInputStream {
 public:
  explicit FileInputStream(int fd, std::size_t chunk = 0);
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;

  const clap_istream_t* clap() const { return &stream_; }
  // The errno of the read that failed; 0 while none has.
  int error() const { return error_; }

 private:
  static std::int64_t read(const clap_istream_t* stream, void* buffer, std::uint64_t size);

  clap_istream_t stream_;
  int fd_;
  std::size_t chunk_;
  int error_ = 0;
};

}  // namespace clap_hosting
