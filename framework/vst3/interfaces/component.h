// The processing side of a plug-in as the host creates it: buses, activation and the component's
// state. getControllerClassId and setIoMode may come before initialize. Bus queries must be cheap
// and deterministic: hosts call them often and compare the bytes of repeated answers.
// [UI thread; some hosts also query buses from the audio thread]
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/vst3/interfaces/base.h"
#include "framework/vst3/interfaces/plugin_factory.h"
#include "framework/vst3/interfaces/stream.h"

namespace vst3 {

namespace MediaTypes {
inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
}  // namespace MediaTypes

namespace BusDirections {
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
}  // namespace BusDirections

namespace BusTypes {
inline constexpr BusType kMain = 0;
inline constexpr BusType kAux = 1;  // e.g. a side chain
}  // namespace BusTypes

namespace IoModes {
inline constexpr IoMode kSimple = 0;
inline constexpr IoMode kAdvanced = 1;
inline constexpr IoMode kOfflineProcessing = 2;
}  // namespace IoModes

struct BusInfo {
  // flags
  static constexpr uint32 kDefaultActive = 1 << 0;
  static constexpr uint32 kIsControlVoltage = 1 << 1;

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;  // for an event bus: the number of channels (16 for MIDI-like notes)
  String128 name;      // never empty
  BusType busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

class IComponent : public IPluginBase {
 public:
  // kResultFalse (and nothing written) when the object is its own controller.
  virtual tresult VST3_CALL getControllerClassId(TUID classId) = 0;
  virtual tresult VST3_CALL setIoMode(IoMode mode) = 0;
  virtual int32 VST3_CALL getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index,
                                       BusInfo& bus) = 0;
  virtual tresult VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index,
                                        TBool state) = 0;
  virtual tresult VST3_CALL setActive(TBool state) = 0;
  // Legal while processing: safe against a concurrent process().
  virtual tresult VST3_CALL setState(IBStream* state) = 0;
  virtual tresult VST3_CALL getState(IBStream* state) = 0;

  static constexpr Uid iid = make_uid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

 protected:
  ~IComponent() = default;
};

static_assert(std::is_standard_layout_v<BusInfo> && sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12 &&
              offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);
static_assert(std::is_standard_layout_v<RoutingInfo> && sizeof(RoutingInfo) == 12);

}  // namespace vst3
