/*
 * Serves reads and writes from one string through one shared position. Each transfer checks its
 * arguments, asks allowance how many bytes may move, copies them, then adds the count to both
 * position_ and moved_. position_ says where the next transfer starts and moved_ when the stream
 * breaks, so seeking back returns none of the fail_after budget.
 */
#include "framework/vst3_host/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vst3_hosting {

MemoryStream::MemoryStream(StreamOptions options) : options_(options) {}

MemoryStream::MemoryStream(std::string bytes, StreamOptions options)
    : options_(options), bytes_(std::move(bytes)) {}

vst3::tresult MemoryStream::queryInterface(const vst3::TUID interfaceId, void** obj) {
  // Both bases carry an FUnknown, so a plain conversion would be ambiguous; going through IBStream
  // also gives the same FUnknown pointer on each query.
  return answer_query(interfaceId, obj,
                      {{vst3::FUnknown::iid, static_cast<vst3::IBStream*>(this)},
                       {vst3::IBStream::iid, static_cast<vst3::IBStream*>(this)},
                       {vst3::ISizeableStream::iid, static_cast<vst3::ISizeableStream*>(this)}});
}

// Applies the two limits in turn. With chunk 4, fail_after 10 and moved_ 8, a call for 6 is cut to
// 4, then to the 2 left, and the next call fails. A call for 0 bytes still succeeds on a broken
// stream. moved_ cannot pass fail_after because each grant is capped, so the subtraction does not
// wrap.
bool MemoryStream::allowance(vst3::int32 wanted, std::size_t& granted) const {
  if (moved_ >= options_.fail_after && wanted > 0) return false;
  granted = static_cast<std::size_t>(wanted);
  if (options_.chunk != 0) granted = std::min(granted, options_.chunk);
  granted = std::min(granted, options_.fail_after - moved_);
  return true;
}

vst3::tresult MemoryStream::read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) {
  if (numBytesRead != nullptr) *numBytesRead = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
  std::size_t granted = 0;
  if (!allowance(numBytes, granted)) return vst3::kInternalError;
  // The inner min keeps the subtraction from wrapping; at the end of the bytes n is 0.
  const std::size_t n = std::min(granted, bytes_.size() - std::min(position_, bytes_.size()));
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  moved_ += n;
  if (numBytesRead != nullptr) *numBytesRead = static_cast<vst3::int32>(n);
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::write(void* buffer, vst3::int32 numBytes,
                                  vst3::int32* numBytesWritten) {
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
  std::size_t n = 0;
  if (!allowance(numBytes, n)) return vst3::kInternalError;
  // Grows only for what passes the end: 4 bytes written at position 8 of 10 replace two and make
  // the size 12.
  if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
  if (n > 0) std::memcpy(bytes_.data() + position_, buffer, n);
  position_ += n;
  moved_ += n;
  if (numBytesWritten != nullptr) *numBytesWritten = static_cast<vst3::int32>(n);
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) {
  if (!options_.seekable) return vst3::kNotImplemented;
  vst3::int64 origin = 0;
  switch (mode) {
    case kIBSeekSet:
      break;
    case kIBSeekCur:
      origin = static_cast<vst3::int64>(position_);
      break;
    case kIBSeekEnd:
      origin = static_cast<vst3::int64>(bytes_.size());
      break;
    default:
      return vst3::kInvalidArgument;
  }
  // Within the bytes held: a position beyond them would leave a gap of nothing.
  const vst3::int64 size = static_cast<vst3::int64>(bytes_.size());
  // Tested without adding, since origin + pos could overflow for a huge pos, while origin stays
  // within 0 and size. At position 4 of 10 bytes, kIBSeekCur takes pos from -4 to 6.
  if (pos < -origin || pos > size - origin) return vst3::kInvalidArgument;
  position_ = static_cast<std::size_t>(origin + pos);
  if (result != nullptr) *result = static_cast<vst3::int64>(position_);
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::tell(vst3::int64* pos) {
  if (!options_.seekable) return vst3::kNotImplemented;
  if (pos == nullptr) return vst3::kInvalidArgument;
  *pos = static_cast<vst3::int64>(position_);
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::getStreamSize(vst3::int64& size) {
  size = static_cast<vst3::int64>(bytes_.size());
  return vst3::kResultOk;
}

// Sizes are set by writing; a stream that grows by being told only invites huge allocations.
vst3::tresult MemoryStream::setStreamSize(vst3::int64) {
  return vst3::kNotImplemented;
}

}  // namespace vst3_hosting
