// The two directions of a host's state stream, in no format's terms: each front adapts its
// format's stream to these. Either may move fewer bytes than asked; a result of 0 or below ends
// the transfer. [main]
#pragma once

#include <cstdint>

namespace fw {

class StateWriter {
 public:
  // Bytes written, at most `size`; 0 or below on failure.
  virtual std::int64_t write_some(const void* data, std::uint64_t size) = 0;

 protected:
  ~StateWriter() = default;
};

class StateReader {
 public:
  // Bytes read, at most `size`; 0 at the end, below 0 on failure.
  virtual std::int64_t read_some(void* data, std::uint64_t size) = 0;

 protected:
  ~StateReader() = default;
};

}  // namespace fw
