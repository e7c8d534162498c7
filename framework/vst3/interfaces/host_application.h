// What the host hands a plug-in in initialize(): its name (for quirk switches) and, optionally,
// which plug-in interfaces it supports. [UI thread]
#pragma once

#include "framework/vst3/interfaces/base.h"

namespace vst3 {

class IHostApplication : public FUnknown {
 public:
  virtual tresult VST3_CALL getName(String128 name) = 0;
  // Host objects such as messages; `cid` and `interfaceId` are raw 16-byte ids.
  virtual tresult VST3_CALL createInstance(TUID cid, TUID interfaceId, void** obj) = 0;

  static constexpr Uid iid = make_uid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

 protected:
  ~IHostApplication() = default;
};

// Optional, found on the host context by queryInterface.
class IPlugInterfaceSupport : public FUnknown {
 public:
  // kResultTrue if the host uses the plug-in interface `interfaceId`.
  virtual tresult VST3_CALL isPlugInterfaceSupported(const TUID interfaceId) = 0;

  static constexpr Uid iid = make_uid(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA);

 protected:
  ~IPlugInterfaceSupport() = default;
};

}  // namespace vst3
