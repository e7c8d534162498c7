// The parameter changes of one block as a host hands them to process(): one queue per parameter,
// each a list of (sample offset, normalised value) points kept sorted by offset. All room is made
// at construction, `max_parameters` queues of `max_points` points each, so filling, reading and
// clearing never allocate and may run on the audio thread; past that room additions are refused.
// Serves as input (tests fill it with add) and as output (the plug-in fills it through the
// interface). [the thread that calls process]
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/vst3/interfaces/parameter_changes.h"
#include "framework/vst3_host/host_object.h"

namespace vst3_hosting {

struct ParamPoint {
  vst3::int32 offset;
  vst3::ParamValue value;
};

class ParamValueQueue final : public vst3::IParamValueQueue {
 public:
  ParamValueQueue() = default;
  ParamValueQueue(const ParamValueQueue&) = delete;
  ParamValueQueue& operator=(const ParamValueQueue&) = delete;

  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  vst3::ParamID VST3_CALL getParameterId() override { return id_; }
  vst3::int32 VST3_CALL getPointCount() override { return count_; }
  vst3::tresult VST3_CALL getPoint(vst3::int32 index, vst3::int32& sampleOffset,
                                   vst3::ParamValue& value) override;
  // A point at an offset already held replaces that point's value.
  vst3::tresult VST3_CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                   vst3::int32& index) override;

 private:
  friend class ParameterChanges;

  vst3::ParamID id_ = vst3::kNoParamId;
  ParamPoint* points_ = nullptr;  // room for capacity_, owned by the ParameterChanges
  vst3::int32 capacity_ = 0;
  vst3::int32 count_ = 0;
  ReferenceCount references_;
};

class ParameterChanges final : public vst3::IParameterChanges {
 public:
  ParameterChanges(std::size_t max_parameters, std::size_t max_points);
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  // A point on `id`'s queue, the queue taken if `id` has none yet; false, and nothing taken,
  // when there is no room.
  bool add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue value);
  // Drops every queue and point.
  void clear();
  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  vst3::int32 VST3_CALL getParameterCount() override { return used_; }
  vst3::IParamValueQueue* VST3_CALL getParameterData(vst3::int32 index) override;
  // `id`'s queue if it has one, else a new one; null when every queue is taken.
  vst3::IParamValueQueue* VST3_CALL addParameterData(const vst3::ParamID& id,
                                                     vst3::int32& index) override;

 private:
  std::vector<ParamPoint> points_;
  std::unique_ptr<ParamValueQueue[]> queues_;
  vst3::int32 capacity_ = 0;
  vst3::int32 used_ = 0;
  ReferenceCount references_;
};

}  // namespace vst3_hosting
