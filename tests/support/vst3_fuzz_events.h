// One block's VST3 input decoded from fuzz bytes, for the VST3 whole-plug-in fuzzer: events on the
// event bus (NoteOn and NoteOff with wild pitches, channels, velocities, note ids and offsets,
// other bus indices, kinds the plug-in does not use) and parameter queues as a careless host may
// hand them (listed and unknown ids, values in range, at and past its ends, NaN and infinities,
// many points, offsets in any order and outside the block, queues that are null or whose points
// cannot be read). HostileChanges keeps its points as given, unsorted: the host library's queues
// sort theirs. [the thread that owns the lists]
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <vector>

#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3/interfaces/parameter_changes.h"
#include "framework/vst3_host/event_list.h"
#include "framework/vst3_host/host_object.h"

namespace tessork_fuzz {

class HostileChanges final : public vst3::IParameterChanges {
 public:
  static constexpr std::size_t kMaxQueues = 32;
  static constexpr std::size_t kMaxPoints = 64;

  void clear() { used_ = 0; }
  // False when full.
  bool add_queue(vst3::ParamID id, bool readable);
  bool add_point(vst3::int32 offset, vst3::ParamValue value);  // to the last queue
  // The next getParameterData of this index answers null.
  void hide(vst3::int32 index) { hidden_ = index; }
  vst3::uint32 references() const;

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }
  vst3::int32 VST3_CALL getParameterCount() override { return static_cast<vst3::int32>(used_); }
  vst3::IParamValueQueue* VST3_CALL getParameterData(vst3::int32 index) override;
  // A plug-in has no business adding input changes.
  vst3::IParamValueQueue* VST3_CALL addParameterData(const vst3::ParamID&,
                                                     vst3::int32& index) override {
    index = -1;
    return nullptr;
  }

 private:
  class Queue final : public vst3::IParamValueQueue {
   public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
    vst3::uint32 VST3_CALL addRef() override { return references.add(); }
    vst3::uint32 VST3_CALL release() override { return references.drop(); }
    vst3::ParamID VST3_CALL getParameterId() override { return id; }
    vst3::int32 VST3_CALL getPointCount() override { return static_cast<vst3::int32>(count); }
    vst3::tresult VST3_CALL getPoint(vst3::int32 index, vst3::int32& offset,
                                     vst3::ParamValue& value) override;
    vst3::tresult VST3_CALL addPoint(vst3::int32, vst3::ParamValue, vst3::int32& index) override {
      index = -1;
      return vst3::kResultFalse;
    }

    vst3::ParamID id = 0;
    bool readable = true;  // false: every getPoint fails
    std::array<vst3::int32, kMaxPoints> offsets{};
    std::array<vst3::ParamValue, kMaxPoints> values{};
    std::size_t count = 0;
    vst3_hosting::ReferenceCount references;
  };

  std::array<Queue, kMaxQueues> queues_;
  std::size_t used_ = 0;
  vst3::int32 hidden_ = -1;
  vst3_hosting::ReferenceCount references_;
};

void add_vst3_events(FuzzedDataProvider& in, std::uint32_t frames,
                     const std::vector<vst3::ParameterInfo>& params,
                     vst3_hosting::EventList& events, HostileChanges& changes);

}  // namespace tessork_fuzz
