// The transport as the host sees it during one process() call. Only the fields whose `state` bit
// is set are valid, and a host fills only what IProcessContextRequirements asked for.
// [audio thread]
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/vst3/interfaces/base.h"

namespace vst3 {

struct Chord {
  uint8 keyNote;   // 0 = C
  uint8 rootNote;  // 0 = C
  int16 chordMask;
};

struct FrameRate {
  // flags
  static constexpr uint32 kPullDownRate = 1 << 0;
  static constexpr uint32 kDropRate = 1 << 1;

  uint32 framesPerSecond;
  uint32 flags;
};

struct ProcessContext {
  // state bits
  static constexpr uint32 kPlaying = 1 << 1;
  static constexpr uint32 kCycleActive = 1 << 2;
  static constexpr uint32 kRecording = 1 << 3;
  static constexpr uint32 kSystemTimeValid = 1 << 8;
  static constexpr uint32 kProjectTimeMusicValid = 1 << 9;
  static constexpr uint32 kTempoValid = 1 << 10;
  static constexpr uint32 kBarPositionValid = 1 << 11;
  static constexpr uint32 kCycleValid = 1 << 12;
  static constexpr uint32 kTimeSigValid = 1 << 13;
  static constexpr uint32 kSmpteValid = 1 << 14;
  static constexpr uint32 kClockValid = 1 << 15;
  static constexpr uint32 kContTimeValid = 1 << 17;
  static constexpr uint32 kChordValid = 1 << 18;

  uint32 state;
  double sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;  // nanoseconds
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;  // quarter notes per minute
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

static_assert(sizeof(Chord) == 4 && sizeof(FrameRate) == 8);
static_assert(std::is_standard_layout_v<ProcessContext> && sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8 &&
              offsetof(ProcessContext, projectTimeMusic) == 40 &&
              offsetof(ProcessContext, tempo) == 72 && offsetof(ProcessContext, chord) == 88 &&
              offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);

}  // namespace vst3
