// A host's CLAP state streams as the framework's state streams. [main]
#pragma once

#include <clap/stream.h>

#include "framework/state/state_stream.h"

namespace fw {

class ClapWriter final : public StateWriter {
 public:
  // `stream` and its write function must not be null.
  explicit ClapWriter(const clap_ostream_t& stream) : stream_(stream) {}
  std::int64_t write_some(const void* data, std::uint64_t size) override {
    return stream_.write(&stream_, data, size);
  }

 private:
  const clap_ostream_t& stream_;
};

class ClapReader final : public StateReader {
 public:
  // `stream` and its read function must not be null.
  explicit ClapReader(const clap_istream_t& stream) : stream_(stream) {}
  std::int64_t read_some(void* data, std::uint64_t size) override {
    return stream_.read(&stream_, data, size);
  }

 private:
  const clap_istream_t& stream_;
};

}  // namespace fw
