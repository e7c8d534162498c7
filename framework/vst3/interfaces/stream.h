// The host's byte streams, through which state is saved and loaded. A read returns kResultOk
// also when it moved fewer bytes than asked, or none at the end: the count tells, not the result.
// A host stream may be a section of a larger one whose positions do not start at 0, and may not
// seek at all. [the thread of the call that hands the stream over]
#pragma once

#include "framework/vst3/interfaces/base.h"

namespace vst3 {

class IBStream : public FUnknown {
 public:
  // seek modes
  static constexpr int32 kIBSeekSet = 0;
  static constexpr int32 kIBSeekCur = 1;
  static constexpr int32 kIBSeekEnd = 2;

  virtual tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  // `result` (may be null) receives the new position.
  virtual tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult VST3_CALL tell(int64* pos) = 0;

  static constexpr Uid iid = make_uid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

 protected:
  ~IBStream() = default;
};

// Optional, found on a stream by queryInterface.
class ISizeableStream : public FUnknown {
 public:
  virtual tresult VST3_CALL getStreamSize(int64& size) = 0;
  virtual tresult VST3_CALL setStreamSize(int64 size) = 0;

  static constexpr Uid iid = make_uid(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);

 protected:
  ~ISizeableStream() = default;
};

}  // namespace vst3
