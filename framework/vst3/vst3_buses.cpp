// Buses of a Vst3Plugin: one main audio input and output of the selected configuration's width,
// and the note input as one event bus. Arrangements are matched by channel count, not by speaker
// bits: some hosts ask for mono as the left speaker alone.
#include <bit>
#include <cstring>

#include "framework/vst3/utf16.h"
#include "framework/vst3/vst3_plugin.h"

namespace fw::vst3_front {
namespace {

vst3::SpeakerArrangement arrangement_of(std::uint32_t channels) {
  return channels == 1 ? vst3::SpeakerArr::kMono : vst3::SpeakerArr::kStereo;
}

int channels_of(vst3::SpeakerArrangement arrangement) {
  return std::popcount(arrangement);
}

}  // namespace

vst3::int32 Vst3Plugin::getBusCount(vst3::MediaType type, vst3::BusDirection direction) {
  if (direction != vst3::BusDirections::kInput && direction != vst3::BusDirections::kOutput)
    return 0;
  if (type == vst3::MediaTypes::kAudio) return 1;
  if (type == vst3::MediaTypes::kEvent) {
    return direction == vst3::BusDirections::kInput && product_.note_input != nullptr ? 1 : 0;
  }
  return 0;
}

vst3::tresult Vst3Plugin::getBusInfo(vst3::MediaType type, vst3::BusDirection direction,
                                     vst3::int32 index, vst3::BusInfo& bus) {
  if (index != 0 || getBusCount(type, direction) == 0) return vst3::kInvalidArgument;
  std::memset(&bus, 0, sizeof(bus));  // hosts compare repeated answers byte for byte
  bus.mediaType = type;
  bus.direction = direction;
  bus.busType = vst3::BusTypes::kMain;
  bus.flags = vst3::BusInfo::kDefaultActive;
  if (type == vst3::MediaTypes::kAudio) {
    bus.channelCount = static_cast<vst3::int32>(product_.configs[config_.load()].channels);
    copy_utf16(direction == vst3::BusDirections::kInput ? "Input" : "Output", bus.name, 128);
  } else {
    bus.channelCount = 16;  // MIDI's channels
    copy_utf16(product_.note_input, bus.name, 128);
  }
  return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getRoutingInfo(vst3::RoutingInfo&, vst3::RoutingInfo&) {
  return vst3::kNotImplemented;
}

// Buses are always on: inactive ones would change nothing the processor does.
vst3::tresult Vst3Plugin::activateBus(vst3::MediaType type, vst3::BusDirection direction,
                                      vst3::int32 index, vst3::TBool) {
  return index == 0 && getBusCount(type, direction) == 1 ? vst3::kResultOk : vst3::kInvalidArgument;
}

// An arrangement the product offers is taken; for any other the nearest offered one is taken and
// the host is told so, so that it can read the result and follow it.
vst3::tresult Vst3Plugin::setBusArrangements(vst3::SpeakerArrangement* inputs,
                                             vst3::int32 input_count,
                                             vst3::SpeakerArrangement* outputs,
                                             vst3::int32 output_count) {
  if (active()) return vst3::kResultFalse;
  const int in = input_count == 1 && inputs != nullptr ? channels_of(inputs[0]) : -1;
  const int out = output_count == 1 && outputs != nullptr ? channels_of(outputs[0]) : -1;
  std::uint32_t nearest = 0;
  for (std::uint32_t i = 0; i < product_.configs.size(); ++i) {
    const int channels = static_cast<int>(product_.configs[i].channels);
    if (channels == in && channels == out) {
      config_ = i;
      return vst3::kResultTrue;
    }
    if (channels == out) nearest = i;
  }
  config_ = nearest;
  return vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::getBusArrangement(vst3::BusDirection direction, vst3::int32 index,
                                            vst3::SpeakerArrangement& arrangement) {
  if (index != 0 ||
      (direction != vst3::BusDirections::kInput && direction != vst3::BusDirections::kOutput)) {
    return vst3::kInvalidArgument;
  }
  arrangement = arrangement_of(product_.configs[config_.load()].channels);
  return vst3::kResultOk;
}

}  // namespace fw::vst3_front
