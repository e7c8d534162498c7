// A host's IBStream as the framework's state streams. Reads and writes may move fewer bytes than
// asked; the end of a stream shows as a read of 0 bytes, whatever the call returns. [main]
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/state/state_stream.h"
#include "framework/vst3/interfaces/stream.h"

namespace fw::vst3_front {

class Vst3Writer final : public StateWriter {
 public:
  explicit Vst3Writer(vst3::IBStream& stream) : stream_(stream) {}
  std::int64_t write_some(const void* data, std::uint64_t size) override {
    vst3::int32 written = 0;
    const auto chunk = static_cast<vst3::int32>(std::min<std::uint64_t>(size, INT32_MAX));
    if (stream_.write(const_cast<void*>(data), chunk, &written) != vst3::kResultOk) return -1;
    return written;
  }

 private:
  vst3::IBStream& stream_;
};

class Vst3Reader final : public StateReader {
 public:
  explicit Vst3Reader(vst3::IBStream& stream) : stream_(stream) {}
  std::int64_t read_some(void* data, std::uint64_t size) override {
    vst3::int32 got = 0;
    const auto chunk = static_cast<vst3::int32>(std::min<std::uint64_t>(size, INT32_MAX));
    if (stream_.read(data, chunk, &got) != vst3::kResultOk) return -1;
    return got;
  }

 private:
  vst3::IBStream& stream_;
};

}  // namespace fw::vst3_front
