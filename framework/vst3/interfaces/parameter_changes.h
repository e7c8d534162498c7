// Parameter automation for one block: one queue per changed parameter, each a list of (sample
// offset, normalised value) points sorted by offset, the curve linear between them. The host owns
// both; they are valid only inside the process() call that hands them over. [audio thread]
#pragma once

#include "framework/vst3/interfaces/base.h"

namespace vst3 {

class IParamValueQueue : public FUnknown {
 public:
  virtual ParamID VST3_CALL getParameterId() = 0;
  virtual int32 VST3_CALL getPointCount() = 0;
  virtual tresult VST3_CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

  static constexpr Uid iid = make_uid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

 protected:
  ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
 public:
  virtual int32 VST3_CALL getParameterCount() = 0;
  virtual IParamValueQueue* VST3_CALL getParameterData(int32 index) = 0;
  // The id is passed by reference, that is as a pointer.
  virtual IParamValueQueue* VST3_CALL addParameterData(const ParamID& id, int32& index) = 0;

  static constexpr Uid iid = make_uid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

 protected:
  ~IParameterChanges() = default;
};

}  // namespace vst3
