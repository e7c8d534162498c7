// The ground every VST3 declaration stands on: the scalar types, the result codes, the 16-byte
// interface and class ids, and FUnknown. Written from the published ABI; the VST3 SDK is never
// included.
//
// Interfaces are C++ classes whose only members are pure virtual functions, so that their vtable
// is the ABI: slot order is declaration order, bases first. Hence:
//  - no virtual destructor anywhere (MSVC would add one slot, the Itanium ABI two). Each interface
//    has a protected non-virtual one instead, so nobody deletes through it; implementing classes
//    are `final` (or the compiler's -Wnon-virtual-dtor rightly objects).
//  - never overload a virtual: MSVC groups overloads in the vtable.
//  - a parameter declared `T&` is a pointer at the ABI level.
//  - parameters that take an interface id are called interfaceId: a definition naming one `iid`
//    would shadow the interface's own static `iid`, which -Wshadow rejects.
//  - VST3_CALL on every method and entry point: __stdcall on Windows (only x86-32 code changes),
//    nothing elsewhere.
// Structs are standard-layout with natural alignment: the published headers pack them to 16 on
// x64 (8 on 32-bit), which on x64 changes nothing, so no #pragma pack is needed. Each header
// checks its sizes and offsets. [any]
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#ifdef _WIN32
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

namespace vst3 {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

using TBool = uint8;
using char8 = char;
// Never wchar_t: it is 2 bytes on Windows and 4 on Linux.
using char16 = char16_t;
using TChar = char16;
// UTF-16, NUL-terminated: at most 127 units and the terminator. Passed as a pointer.
using String128 = TChar[128];
using CString = const char8*;
using FIDString = const char8*;
// 16 raw bytes laid out per platform (ByteOrder); may contain NULs, so never a C string.
using TUID = char[16];

// The plug-in level scalars.
using ParamID = uint32;  // 0..kMaxParamId; from 2^31 on reserved for hosts
using ParamValue = double;
using UnitID = int32;
using SampleRate = double;
using TSamples = int64;
using TQuarterNotes = double;
using Sample32 = float;
using Sample64 = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using CtrlNumber = int16;

inline constexpr ParamID kNoParamId = 0xFFFFFFFF;
inline constexpr ParamID kMaxParamId = 0x7FFFFFFF;
inline constexpr UnitID kRootUnitId = 0;

// --- results -------------------------------------------------------------------------------------

// Success is 0 on every platform: compare with kResultOk, never test as a bool. Windows uses the
// COM HRESULTs; other systems small integers.
using tresult = int32;

#ifdef _WIN32
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);      // E_NOINTERFACE
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);  // E_INVALIDARG
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);   // E_NOTIMPL
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);    // E_FAIL
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);   // E_UNEXPECTED
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);      // E_OUTOFMEMORY
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// --- ids -----------------------------------------------------------------------------------------

// How the four words l1 l2 l3 l4 of an id become 16 bytes. Com (Windows): a GUID, l1
// little-endian, the high then the low half of l2 each little-endian, l3 and l4 big-endian. Big
// (everywhere else): all four words big-endian. Hosts compare the raw bytes, so every interface id
// and class id must be laid out the platform's way; the 32-hex text form is the same on both.
enum class ByteOrder { Com, Big };

#ifdef _WIN32
inline constexpr ByteOrder kPlatformByteOrder = ByteOrder::Com;
#else
inline constexpr ByteOrder kPlatformByteOrder = ByteOrder::Big;
#endif

// An id as the ABI passes it: `uid.data()` is what a TUID or FIDString parameter takes.
struct Uid {
  std::array<char, 16> bytes;

  constexpr const char* data() const { return bytes.data(); }
  friend constexpr bool operator==(const Uid&, const Uid&) = default;
};

constexpr Uid make_uid_for(ByteOrder order, uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
  Uid uid{};
  const auto put = [&uid](int at, uint32 word, int shift) {
    uid.bytes[static_cast<std::size_t>(at)] = static_cast<char>((word >> shift) & 0xFF);
  };
  const auto big = [&put](int at, uint32 word) {
    for (int i = 0; i < 4; ++i) put(at + i, word, 24 - 8 * i);
  };
  if (order == ByteOrder::Com) {
    for (int i = 0; i < 4; ++i) put(i, l1, 8 * i);
    put(4, l2, 16);
    put(5, l2, 24);
    put(6, l2, 0);
    put(7, l2, 8);
  } else {
    big(0, l1);
    big(4, l2);
  }
  big(8, l3);
  big(12, l4);
  return uid;
}

constexpr Uid make_uid(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
  return make_uid_for(kPlatformByteOrder, l1, l2, l3, l4);
}

// The four words back from 16 bytes laid out in `order`.
constexpr std::array<uint32, 4> uid_words(ByteOrder order, const char* bytes) {
  const auto at = [bytes](int i) { return static_cast<uint32>(static_cast<uint8>(bytes[i])); };
  const auto big = [&at](int i) {
    return (at(i) << 24) | (at(i + 1) << 16) | (at(i + 2) << 8) | at(i + 3);
  };
  const uint32 l1 =
      order == ByteOrder::Com ? at(0) | (at(1) << 8) | (at(2) << 16) | (at(3) << 24) : big(0);
  const uint32 l2 =
      order == ByteOrder::Com ? (at(4) << 16) | (at(5) << 24) | at(6) | (at(7) << 8) : big(4);
  return {l1, l2, big(8), big(12)};
}

// The 32 upper-case hex digits of l1 l2 l3 l4: what projects, presets and moduleinfo.json store.
inline std::string uid_string_for(ByteOrder order, const char* bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(32);
  for (const uint32 word : uid_words(order, bytes)) {
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(word >> shift) & 0xF];
  }
  return text;
}

inline std::string uid_string(const char* bytes) {
  return uid_string_for(kPlatformByteOrder, bytes);
}
inline std::string uid_string(const Uid& uid) {
  return uid_string(uid.data());
}

// All 16 bytes; raw ids contain NULs, so never strcmp.
inline bool uid_equal(const char* a, const char* b) {
  return std::memcmp(a, b, 16) == 0;
}
inline bool uid_equal(const char* a, const Uid& b) {
  return uid_equal(a, b.data());
}

// --- FUnknown ------------------------------------------------------------------------------------

// Reference counting and interface lookup. An object starts with one reference; a successful
// queryInterface adds one before returning; a miss returns kNoInterface and sets *obj to null.
class FUnknown {
 public:
  virtual tresult VST3_CALL queryInterface(const TUID interfaceId, void** obj) = 0;
  virtual uint32 VST3_CALL addRef() = 0;
  virtual uint32 VST3_CALL release() = 0;

  static constexpr Uid iid = make_uid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

 protected:
  ~FUnknown() = default;
};

static_assert(sizeof(Uid) == 16 && sizeof(TUID) == 16);
static_assert(sizeof(String128) == 256);
static_assert(sizeof(FUnknown) == sizeof(void*), "an interface is one vtable pointer");

}  // namespace vst3
