/*
 * Turns fuzz bytes into one block's notes and parameter queues, mixing ordinary values with ones
 * outside the rules. add_vst3_events() draws how many notes and queues to make, and the helpers
 * then draw a small number per value to choose between a plain and a hostile case. Once the bytes
 * run out, integer draws return their lower bound, so an empty input gives no notes and no queues.
 * HostileChanges stores the queues in fixed arrays and hands out pointers into them, with used_
 * telling how many slots belong to the current block.
 */
#include "tests/support/vst3_fuzz_events.h"

#include <algorithm>

#include "tests/support/fuzz_events.h"

namespace tessork_fuzz {
namespace {

constexpr std::size_t kMaxEvents = 64;

// Mostly a sample of the block; now and then one before it, past it, or anywhere at all.
vst3::int32 offset_in(FuzzedDataProvider& in, std::uint32_t frames) {
  // With 64 frames, case 1 gives -100 to -1, case 2 gives 64 to 164, and the seven default cases
  // give 0 to 63. `frames` must be at least 1, because frames - 1 is unsigned and wraps at 0.
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return in.ConsumeIntegral<vst3::int32>();
    case 1:
      return -in.ConsumeIntegralInRange<vst3::int32>(1, 100);
    case 2:
      return static_cast<vst3::int32>(frames) + in.ConsumeIntegralInRange<vst3::int32>(0, 100);
    default:
      return static_cast<vst3::int32>(in.ConsumeIntegralInRange<std::uint32_t>(0, frames - 1));
  }
}

// A normalised value in 0..1 mostly, a step of a stepped parameter often, otherwise its ends,
// past them, or no number at all.
double normalized_for(FuzzedDataProvider& in, const vst3::ParameterInfo* info) {
  // The 1e-9 in cases 1 and 2 keeps the result strictly outside the range even when the drawn
  // probability is 0: 1.0 + 0 + 1e-9 is still above 1. In case 4 a stepCount of 4 gives 0, 0.25,
  // 0.5, 0.75 or 1.
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return hostile_number(in);
    case 1:
      return -in.ConsumeProbability<double>() - 1e-9;
    case 2:
      return 1.0 + in.ConsumeProbability<double>() + 1e-9;
    case 3:
      return in.ConsumeBool() ? 0.0 : 1.0;
    case 4:
      if (info != nullptr && info->stepCount > 0)
        return in.ConsumeIntegralInRange<vst3::int32>(0, info->stepCount) /
               static_cast<double>(info->stepCount);
      // An unlisted parameter, or one without steps, has no step to land on and takes a plain
      // value instead.
      [[fallthrough]];
    default:
      return in.ConsumeProbability<double>();
  }
}

// Zero has its own case because a drawn fraction would seldom hit it exactly. The six default
// cases out of eight stay within 0..1.
float velocity(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return static_cast<float>(hostile_number(in));
    case 1:
      return 0.0f;
    default:
      return in.ConsumeProbability<float>();
  }
}

void add_note(FuzzedDataProvider& in, std::uint32_t frames, vst3_hosting::EventList& events) {
  vst3::Event event{};
  event.busIndex = in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegral<vst3::int32>() : 0;
  event.sampleOffset = offset_in(in, frames);
  event.flags = in.ConsumeBool() ? vst3::Event::kIsLive : 0;
  // One past each end of the sixteen channels 0 to 15.
  const auto channel = in.ConsumeIntegralInRange<vst3::int16>(-1, 16);
  const vst3::int16 pitch = hostile_key(in);
  // In VST3 a note id of -1 means that the host gave none.
  const vst3::int32 note_id = in.ConsumeBool() ? -1 : in.ConsumeIntegral<vst3::int32>();
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
    case 1:
      event.type = vst3::Event::kNoteOnEvent;
      // A braced list evaluates its elements from left to right, so the draws inside it consume
      // the fuzz bytes in a fixed order.
      event.noteOn = {channel,
                      pitch,
                      static_cast<float>(hostile_number(in)),
                      velocity(in),
                      in.ConsumeIntegral<vst3::int32>(),
                      note_id};
      break;
    case 2:
    case 3:
      event.type = vst3::Event::kNoteOffEvent;
      event.noteOff = {channel, pitch, velocity(in), note_id,
                       static_cast<float>(hostile_number(in))};
      break;
    default:  // a kind the plug-in does not use, its payload any bytes at all
      event.type = in.ConsumeIntegral<vst3::uint16>();
      for (auto& word : event.payload) word = in.ConsumeIntegral<vst3::uint64>();
      break;
  }
  events.add(event);
}

void add_queue(FuzzedDataProvider& in, std::uint32_t frames,
               const std::vector<vst3::ParameterInfo>& params, HostileChanges& changes) {
  // The range includes params.size() itself, which stands for an id drawn freely: with 10
  // parameters, 0 to 9 pick a listed one and 10 does not. With an empty list the id is drawn
  // freely each time.
  const auto index = in.ConsumeIntegralInRange<std::size_t>(0, params.size());
  const vst3::ParameterInfo* info = index < params.size() ? &params[index] : nullptr;
  const vst3::ParamID id = info != nullptr ? info->id : in.ConsumeIntegral<vst3::ParamID>();
  // One queue in sixteen is made unreadable.
  if (!changes.add_queue(id, in.ConsumeIntegralInRange(0, 15) != 0)) return;
  // Most queues hold a point or two; some as many as a queue holds.
  const std::size_t points = in.ConsumeIntegralInRange(0, 7) == 0
                                 ? in.ConsumeIntegralInRange<std::size_t>(0, 64)
                                 : in.ConsumeIntegralInRange<std::size_t>(1, 2);
  for (std::size_t p = 0; p < points; ++p) {
    if (!changes.add_point(offset_in(in, frames), normalized_for(in, info))) break;
  }
}

}  // namespace

// Reuses the slot after the last one in use. Points of an earlier block stay in its arrays but lie
// beyond the count of 0, and its reference count is left alone.
bool HostileChanges::add_queue(vst3::ParamID id, bool readable) {
  if (used_ == kMaxQueues) return false;
  Queue& queue = queues_[used_++];
  queue.id = id;
  queue.readable = readable;
  queue.count = 0;
  return true;
}

// Appends to the newest queue in the order given, without sorting or checking the offset or value.
// False when there is no queue yet or it already holds kMaxPoints.
bool HostileChanges::add_point(vst3::int32 offset, vst3::ParamValue value) {
  if (used_ == 0 || queues_[used_ - 1].count == kMaxPoints) return false;
  Queue& queue = queues_[used_ - 1];
  queue.offsets[queue.count] = offset;
  queue.values[queue.count] = value;
  ++queue.count;
  return true;
}

// The highest count among the list and the queues in use, so one kept reference shows whichever
// object it is on: counts of 1, 1 and 2 give 2.
vst3::uint32 HostileChanges::references() const {
  vst3::uint32 most = references_.count();
  for (std::size_t q = 0; q < used_; ++q) most = std::max(most, queues_[q].references.count());
  return most;
}

vst3::tresult HostileChanges::queryInterface(const vst3::TUID interfaceId, void** obj) {
  return vst3_hosting::answer_query(
      interfaceId, obj, {{vst3::FUnknown::iid, this}, {vst3::IParameterChanges::iid, this}});
}

// The hidden index is still counted by getParameterCount(), so a plug-in looping up to the count
// meets a null queue. The pointer leads into queues_ and carries no added reference; its contents
// change when the slot is reused.
vst3::IParamValueQueue* HostileChanges::getParameterData(vst3::int32 index) {
  if (index < 0 || static_cast<std::size_t>(index) >= used_ || index == hidden_) return nullptr;
  return &queues_[static_cast<std::size_t>(index)];
}

vst3::tresult HostileChanges::Queue::queryInterface(const vst3::TUID interfaceId, void** obj) {
  return vst3_hosting::answer_query(
      interfaceId, obj, {{vst3::FUnknown::iid, this}, {vst3::IParamValueQueue::iid, this}});
}

// A failing call leaves `offset` and `value` untouched. An unreadable queue still reports its
// points through getPointCount(), so the failure appears only when one is read.
vst3::tresult HostileChanges::Queue::getPoint(vst3::int32 index, vst3::int32& offset,
                                              vst3::ParamValue& value) {
  if (!readable || index < 0 || static_cast<std::size_t>(index) >= count)
    return vst3::kInvalidArgument;
  offset = offsets[static_cast<std::size_t>(index)];
  value = values[static_cast<std::size_t>(index)];
  return vst3::kResultOk;
}

// Nothing is cleared here: queues left in `changes` from an earlier block count towards its limit.
void add_vst3_events(FuzzedDataProvider& in, std::uint32_t frames,
                     const std::vector<vst3::ParameterInfo>& params,
                     vst3_hosting::EventList& events, HostileChanges& changes) {
  const auto notes = in.ConsumeIntegralInRange<std::size_t>(0, kMaxEvents);
  for (std::size_t i = 0; i < notes; ++i) add_note(in, frames, events);
  const auto queues = in.ConsumeIntegralInRange<std::size_t>(0, HostileChanges::kMaxQueues);
  for (std::size_t i = 0; i < queues; ++i) add_queue(in, frames, params, changes);
  // One block in sixteen hides an index. The range ends one past the drawn queues: after 3 queues
  // added to an empty list, 0 to 2 hide one of them and 3 hides none.
  if (in.ConsumeIntegralInRange(0, 15) == 0)
    changes.hide(in.ConsumeIntegralInRange<vst3::int32>(0, static_cast<vst3::int32>(queues)));
}

}  // namespace tessork_fuzz
