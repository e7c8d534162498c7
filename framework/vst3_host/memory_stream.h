// A state stream over bytes in memory, read and written at one position, as a host hands a
// plug-in in getState/setState; it also answers ISizeableStream. Options make it behave like the
// streams plug-ins meet in hosts: at most `chunk` bytes per read or write, as buffered streams
// move them, so a plug-in that does not loop shows; a stream that breaks after `fail_after` bytes
// in all, so a half-written or half-read state shows; and one that cannot seek.
// Reads past the end move nothing and return kResultOk, as the interface says: only the count
// tells the end. [the thread that owns it]
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "framework/vst3/interfaces/stream.h"
#include "framework/vst3_host/host_object.h"

namespace vst3_hosting {

struct StreamOptions {
  std::size_t chunk = 0;  // the most one call moves; 0: as many as asked
  // Once this many bytes have moved, every read and write fails with kInternalError; the call
  // that reaches it moves only what fits.
  std::size_t fail_after = std::numeric_limits<std::size_t>::max();
  bool seekable = true;  // false: seek and tell return kNotImplemented
};

class MemoryStream final : public vst3::IBStream, public vst3::ISizeableStream {
 public:
  // Empty, for a plug-in to write into.
  explicit MemoryStream(StreamOptions options = {});
  // `bytes`, for a plug-in to read from the start.
  explicit MemoryStream(std::string bytes, StreamOptions options = {});
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  const std::string& bytes() const { return bytes_; }
  std::size_t position() const { return position_; }
  // Bytes moved by reads and writes so far.
  std::size_t moved() const { return moved_; }
  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  vst3::tresult VST3_CALL read(void* buffer, vst3::int32 numBytes,
                               vst3::int32* numBytesRead) override;
  vst3::tresult VST3_CALL write(void* buffer, vst3::int32 numBytes,
                                vst3::int32* numBytesWritten) override;
  vst3::tresult VST3_CALL seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
  vst3::tresult VST3_CALL tell(vst3::int64* pos) override;

  vst3::tresult VST3_CALL getStreamSize(vst3::int64& size) override;
  vst3::tresult VST3_CALL setStreamSize(vst3::int64 size) override;

 private:
  // How many of `wanted` bytes one call may move now; false once the stream has broken.
  bool allowance(vst3::int32 wanted, std::size_t& granted) const;

  StreamOptions options_;
  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t moved_ = 0;
  ReferenceCount references_;
};

}  // namespace vst3_hosting
