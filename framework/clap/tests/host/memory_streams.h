// State streams over memory (the host library's, which may move at most `chunk` bytes per call;
// 0: no limit) that flag calls made from any thread but the one that created them.
// [the creating thread]
#pragma once

#include <clap/stream.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "framework/clap_host/memory_streams.h"

namespace clap_test {

class OutputStream {
 public:
  explicit OutputStream(std::size_t chunk = 0);
  const clap_ostream_t* clap() const { return &stream_; }
  const std::string& bytes() const { return memory_.bytes(); }
  bool wrong_thread() const { return wrong_thread_; }

 private:
  static std::int64_t write(const clap_ostream_t* stream, const void* buffer, std::uint64_t size);

  clap_ostream_t stream_;
  clap_hosting::MemoryOutputStream memory_;
  std::thread::id owner_ = std::this_thread::get_id();
  bool wrong_thread_ = false;
};

class InputStream {
 public:
  explicit InputStream(std::string_view bytes, std::size_t chunk = 0);
  const clap_istream_t* clap() const { return &stream_; }
  bool wrong_thread() const { return wrong_thread_; }

 private:
  static std::int64_t read(const clap_istream_t* stream, void* buffer, std::uint64_t size);

  clap_istream_t stream_;
  std::string bytes_;  // a copy: the stream may outlive what it was made from
  clap_hosting::MemoryInputStream memory_;
  std::thread::id owner_ = std::this_thread::get_id();
  bool wrong_thread_ = false;
};

}  // namespace clap_test
