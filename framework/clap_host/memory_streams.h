// State streams over memory that, like buffered hosts, may move at most `chunk` bytes per call
// (0: as many as asked), so a plug-in that does not loop shows. [the thread that owns the stream]
#pragma once

#include <clap/stream.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace clap_hosting {

class MemoryOutputStream {
 public:
  explicit MemoryOutputStream(std::size_t chunk = 0);
  MemoryOutputStream(const MemoryOutputStream&) = delete;
  MemoryOutputStream& operator=(const MemoryOutputStream&) = delete;

  const clap_ostream_t* clap() const { return &stream_; }
  const std::string& bytes() const { return bytes_; }

 private:
  static std::int64_t write(const clap_ostream_t* stream, const void* buffer, std::uint64_t size);

  clap_ostream_t stream_;
  std::size_t chunk_;
  std::string bytes_;
};

// Reads `bytes`, which must outlive the stream.
class MemoryInputStream {
 public:
  explicit MemoryInputStream(std::string_view bytes, std::size_t chunk = 0);
  MemoryInputStream(const MemoryInputStream&) = delete;
  MemoryInputStream& operator=(const MemoryInputStream&) = delete;

  const clap_istream_t* clap() const { return &stream_; }

 private:
  static std::int64_t read(const clap_istream_t* stream, void* buffer, std::uint64_t size);

  clap_istream_t stream_;
  std::string_view rest_;
  std::size_t chunk_;
};

}  // namespace clap_hosting
