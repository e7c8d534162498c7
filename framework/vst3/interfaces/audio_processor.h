// Audio processing: bus arrangements, setup, and process() itself. setupProcessing comes only
// while inactive; process() never runs concurrently with itself but may move between threads.
// numSamples 0 is a parameter flush; every pointer in ProcessData may be null, and counts are the
// truth, never a non-null pointer. [UI thread, except process (audio) and setProcessing (either)]
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/vst3/interfaces/base.h"
#include "framework/vst3/interfaces/process_context.h"

namespace vst3 {

class IParameterChanges;
class IEventList;

// Speakers are bits of an arrangement. Match arrangements by channel count, not bit pattern:
// some hosts ask for mono as kSpeakerL.
inline constexpr Speaker kSpeakerL = 1 << 0;
inline constexpr Speaker kSpeakerR = 1 << 1;
inline constexpr Speaker kSpeakerM = 1 << 19;

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = kSpeakerM;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
}  // namespace SpeakerArr

namespace ProcessModes {
inline constexpr int32 kRealtime = 0;
inline constexpr int32 kPrefetch = 1;
inline constexpr int32 kOffline = 2;
}  // namespace ProcessModes

namespace SymbolicSampleSizes {
inline constexpr int32 kSample32 = 0;
inline constexpr int32 kSample64 = 1;
}  // namespace SymbolicSampleSizes

// getTailSamples
inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFF;

struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers {
  int32 numChannels;
  // Bit n: channel n is all zeros. A hint on inputs; on outputs the plug-in must always write it.
  uint64 silenceFlags;
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown {
 public:
  // kResultTrue if taken as asked; otherwise the plug-in applies the nearest it supports and
  // returns kResultFalse, and the host reads back getBusArrangement.
  virtual tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                               SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult VST3_CALL getBusArrangement(BusDirection dir, int32 index,
                                              SpeakerArrangement& arr) = 0;
  virtual tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
  // Samples at the current sample rate, valid from setupProcessing on.
  virtual uint32 VST3_CALL getLatencySamples() = 0;
  virtual tresult VST3_CALL setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult VST3_CALL setProcessing(TBool state) = 0;
  virtual tresult VST3_CALL process(ProcessData& data) = 0;
  virtual uint32 VST3_CALL getTailSamples() = 0;

  static constexpr Uid iid = make_uid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

 protected:
  ~IAudioProcessor() = default;
};

// Which ProcessContext fields the plug-in reads; asked once between initialize and setActive.
class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr uint32 kNeedSystemTime = 1 << 0;
  static constexpr uint32 kNeedContinousTimeSamples = 1 << 1;
  static constexpr uint32 kNeedProjectTimeMusic = 1 << 2;
  static constexpr uint32 kNeedBarPositionMusic = 1 << 3;
  static constexpr uint32 kNeedCycleMusic = 1 << 4;
  static constexpr uint32 kNeedSamplesToNextClock = 1 << 5;
  static constexpr uint32 kNeedTempo = 1 << 6;
  static constexpr uint32 kNeedTimeSignature = 1 << 7;
  static constexpr uint32 kNeedChord = 1 << 8;
  static constexpr uint32 kNeedFrameRate = 1 << 9;
  static constexpr uint32 kNeedTransportState = 1 << 10;  // kPlaying, kCycleActive, kRecording

  virtual uint32 VST3_CALL getProcessContextRequirements() = 0;

  static constexpr Uid iid = make_uid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

 protected:
  ~IProcessContextRequirements() = default;
};

static_assert(std::is_standard_layout_v<ProcessSetup> && sizeof(ProcessSetup) == 24);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8 &&
              offsetof(ProcessSetup, sampleRate) == 16);
static_assert(std::is_standard_layout_v<AudioBusBuffers> && sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16 &&
              offsetof(AudioBusBuffers, channelBuffers64) == 16);
static_assert(std::is_standard_layout_v<ProcessData> && sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, outputs) == 32 &&
              offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, outputParameterChanges) == 48 &&
              offsetof(ProcessData, inputEvents) == 56 &&
              offsetof(ProcessData, outputEvents) == 64 &&
              offsetof(ProcessData, processContext) == 72);

}  // namespace vst3
