// The controller side: parameters as the host sees them (normalised 0..1, texts both ways), the
// controller's own state, and the editor. The host side of it is IComponentHandler, through
// which edits reach the host as beginEdit, performEdit..., endEdit. [UI thread, both ways; value
// reads and texts may run concurrently with process()]
//
// IEditController's slots 6 and 7 are its state pair, which the published interface names like
// IComponent's. One class implementing both would fill both pairs with one override, so ours are
// named setControllerState and getControllerState; only the positions reach the ABI.
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/vst3/interfaces/base.h"
#include "framework/vst3/interfaces/plugin_factory.h"
#include "framework/vst3/interfaces/stream.h"

namespace vst3 {

class IPlugView;

struct ParameterInfo {
  // flags
  static constexpr int32 kNoFlags = 0;
  static constexpr int32 kCanAutomate = 1 << 0;
  static constexpr int32 kIsReadOnly = 1 << 1;  // never with kCanAutomate
  static constexpr int32 kIsWrapAround = 1 << 2;
  static constexpr int32 kIsList = 1 << 3;
  static constexpr int32 kIsHidden = 1 << 4;
  static constexpr int32 kIsProgramChange = 1 << 15;
  static constexpr int32 kIsBypass = 1 << 16;

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // 0 continuous, 1 a toggle, n > 1 n + 1 discrete values: normalised = k / n, and back
  // k = min(n, floor(normalised * (n + 1))).
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

// IComponentHandler::restartComponent
namespace RestartFlags {
inline constexpr int32 kReloadComponent = 1 << 0;
inline constexpr int32 kIoChanged = 1 << 1;
inline constexpr int32 kParamValuesChanged = 1 << 2;
inline constexpr int32 kLatencyChanged = 1 << 3;
inline constexpr int32 kParamTitlesChanged = 1 << 4;
inline constexpr int32 kMidiCCAssignmentChanged = 1 << 5;
inline constexpr int32 kNoteExpressionChanged = 1 << 6;
inline constexpr int32 kIoTitlesChanged = 1 << 7;
inline constexpr int32 kPrefetchableSupportChanged = 1 << 8;
inline constexpr int32 kRoutingInfoChanged = 1 << 9;
inline constexpr int32 kKeyswitchChanged = 1 << 10;
inline constexpr int32 kParamIDMappingChanged = 1 << 11;
}  // namespace RestartFlags

// IEditController2::setKnobMode
namespace KnobModes {
inline constexpr int32 kCircularMode = 0;
inline constexpr int32 kRelativCircularMode = 1;
inline constexpr int32 kLinearMode = 2;
}  // namespace KnobModes

// The view name hosts pass to createView (some pass null).
inline constexpr CString kEditor = "editor";

class IComponentHandler : public FUnknown {
 public:
  virtual tresult VST3_CALL beginEdit(ParamID id) = 0;
  virtual tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult VST3_CALL endEdit(ParamID id) = 0;
  virtual tresult VST3_CALL restartComponent(int32 flags) = 0;

  static constexpr Uid iid = make_uid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

 protected:
  ~IComponentHandler() = default;
};

// Optional, found on the component handler by queryInterface.
class IComponentHandler2 : public FUnknown {
 public:
  virtual tresult VST3_CALL setDirty(TBool state) = 0;
  virtual tresult VST3_CALL requestOpenEditor(FIDString name) = 0;
  virtual tresult VST3_CALL startGroupEdit() = 0;
  virtual tresult VST3_CALL finishGroupEdit() = 0;

  static constexpr Uid iid = make_uid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

 protected:
  ~IComponentHandler2() = default;
};

class IEditController : public IPluginBase {
 public:
  // The component's state bytes, so the controller's values follow them.
  virtual tresult VST3_CALL setComponentState(IBStream* state) = 0;
  virtual tresult VST3_CALL setControllerState(IBStream* state) = 0;  // slot 6
  virtual tresult VST3_CALL getControllerState(IBStream* state) = 0;  // slot 7
  virtual int32 VST3_CALL getParameterCount() = 0;
  virtual tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                  String128 string) = 0;
  virtual tresult VST3_CALL getParamValueByString(ParamID id, TChar* string,
                                                  ParamValue& valueNormalized) = 0;
  // These three return double: declared float, the value would come back from the wrong
  // register half.
  virtual ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue VST3_CALL getParamNormalized(ParamID id) = 0;
  // From the host: update the controller only, never echo it back with performEdit.
  virtual tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
  // May come late, or as null at teardown.
  virtual tresult VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
  // A new view with one reference, or null; `name` may be null.
  virtual IPlugView* VST3_CALL createView(FIDString name) = 0;

  static constexpr Uid iid = make_uid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

 protected:
  ~IEditController() = default;
};

// Optional, found on the controller by queryInterface.
class IEditController2 : public FUnknown {
 public:
  virtual tresult VST3_CALL setKnobMode(int32 mode) = 0;
  virtual tresult VST3_CALL openHelp(TBool onlyCheck) = 0;
  virtual tresult VST3_CALL openAboutBox(TBool onlyCheck) = 0;

  static constexpr Uid iid = make_uid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

 protected:
  ~IEditController2() = default;
};

static_assert(std::is_standard_layout_v<ParameterInfo> && sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
              offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

}  // namespace vst3
