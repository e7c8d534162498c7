/*
 * Stores the points of all queues in one vector, cut into equal slices, one for each queue. The
 * first used_ queues are the ones in use, in the order their parameters were first added. A new
 * point goes through addParameterData to pick the queue, then addPoint to place it, and clear
 * makes the queues free for the next block.
 */
#include "framework/vst3_host/parameter_changes.h"

#include <algorithm>

namespace vst3_hosting {

vst3::tresult ParamValueQueue::queryInterface(const vst3::TUID interfaceId, void** obj) {
  return answer_query(interfaceId, obj,
                      {{vst3::FUnknown::iid, this}, {vst3::IParamValueQueue::iid, this}});
}

vst3::tresult ParamValueQueue::getPoint(vst3::int32 index, vst3::int32& sampleOffset,
                                        vst3::ParamValue& value) {
  if (index < 0 || index >= count_) return vst3::kInvalidArgument;
  sampleOffset = points_[index].offset;
  value = points_[index].value;
  return vst3::kResultOk;
}

vst3::tresult ParamValueQueue::addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                        vst3::int32& index) {
  ParamPoint* const end = points_ + count_;
  // Finds the first point at or after the offset. With points at 0 and 64, offset 32 lands on
  // index 1 and pushes 64 to index 2.
  ParamPoint* at = std::lower_bound(
      points_, end, sampleOffset,
      [](const ParamPoint& point, vst3::int32 offset) { return point.offset < offset; });
  if (at != end && at->offset == sampleOffset) {
    at->value = value;
  } else {
    // Tested only for a new offset, so a full queue still takes a new value for an offset it
    // holds.
    if (count_ == capacity_) return vst3::kResultFalse;
    // Moves from the back because the ranges overlap; the slot at end exists, as count_ is below
    // capacity_.
    std::move_backward(at, end, end + 1);
    *at = {sampleOffset, value};
    ++count_;
  }
  index = static_cast<vst3::int32>(at - points_);
  return vst3::kResultOk;
}

ParameterChanges::ParameterChanges(std::size_t max_parameters, std::size_t max_points)
    : points_(max_parameters * max_points),
      queues_(std::make_unique<ParamValueQueue[]>(max_parameters)),
      capacity_(static_cast<vst3::int32>(max_parameters)) {
  // The slices stay valid because points_ is never resized after this. With 4 points each, queue 1
  // starts at point 4.
  for (std::size_t i = 0; i < max_parameters; ++i) {
    queues_[i].points_ = points_.data() + i * max_points;
    queues_[i].capacity_ = static_cast<vst3::int32>(max_points);
  }
}

bool ParameterChanges::add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue value) {
  const vst3::int32 before = used_;
  vst3::int32 index = 0;
  vst3::IParamValueQueue* queue = addParameterData(id, index);
  if (queue == nullptr) return false;
  vst3::int32 point = 0;
  if (queue->addPoint(offset, value, point) == vst3::kResultOk) return true;
  // A refused point leaves no queue behind it.
  if (used_ != before) {
    // A queue taken by this call is the last one in use, so restoring used_ frees just that queue.
    queues_[index].id_ = vst3::kNoParamId;
    used_ = before;
  }
  return false;
}

// Point values stay in memory, hidden by the zero counts. A queue pointer handed out earlier may
// serve another parameter after this.
void ParameterChanges::clear() {
  for (vst3::int32 i = 0; i < used_; ++i) {
    queues_[i].id_ = vst3::kNoParamId;
    queues_[i].count_ = 0;
  }
  used_ = 0;
}

vst3::tresult ParameterChanges::queryInterface(const vst3::TUID interfaceId, void** obj) {
  return answer_query(interfaceId, obj,
                      {{vst3::FUnknown::iid, this}, {vst3::IParameterChanges::iid, this}});
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(vst3::int32 index) {
  if (index < 0 || index >= used_) return nullptr;
  return &queues_[index];
}

vst3::IParamValueQueue* ParameterChanges::addParameterData(const vst3::ParamID& id,
                                                           vst3::int32& index) {
  for (vst3::int32 i = 0; i < used_; ++i) {
    if (queues_[i].id_ == id) {
      index = i;
      return &queues_[i];
    }
  }
  if (used_ == capacity_) return nullptr;
  index = used_++;
  // The queue's count_ is already 0, from construction or from clear.
  queues_[index].id_ = id;
  return &queues_[index];
}

}  // namespace vst3_hosting
