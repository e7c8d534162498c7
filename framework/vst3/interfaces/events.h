// Events of an event bus for one block: typed notes, no raw MIDI (controllers reach a plug-in as
// parameters, through IMidiMapping). The list is the host's, valid only inside process().
//
// The payload union also holds event types declared nowhere here (data, poly pressure, note
// expression, chord, scale, legacy MIDI CC out); their pointers and doubles make it 24 bytes and
// 8-aligned, so the union is padded to that: without it Event would be 40 bytes, and a host's
// getEvent would write 48 into it. [audio thread]
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/vst3/interfaces/base.h"

namespace vst3 {

struct NoteOnEvent {
  int16 channel;   // 0..15
  int16 pitch;     // 0..127
  float tuning;    // cents
  float velocity;  // 0..1
  int32 length;    // samples; optional, 0 if unknown
  int32 noteId;    // -1 if the host has none
};

struct NoteOffEvent {
  int16 channel;
  int16 pitch;
  float velocity;
  int32 noteId;
  float tuning;
};

// Note ids a plug-in may use for its own notes.
inline constexpr int32 kNoteIDUserRangeLowerBound = -10000;
inline constexpr int32 kNoteIDUserRangeUpperBound = -1000;

struct Event {
  // flags
  static constexpr uint16 kIsLive = 1 << 0;
  // types
  static constexpr uint16 kNoteOnEvent = 0;
  static constexpr uint16 kNoteOffEvent = 1;
  static constexpr uint16 kDataEvent = 2;
  static constexpr uint16 kPolyPressureEvent = 3;
  static constexpr uint16 kNoteExpressionValueEvent = 4;
  static constexpr uint16 kNoteExpressionTextEvent = 5;
  static constexpr uint16 kChordEvent = 6;
  static constexpr uint16 kScaleEvent = 7;
  static constexpr uint16 kLegacyMIDICCOutEvent = 65535;

  int32 busIndex;
  int32 sampleOffset;
  TQuarterNotes ppqPosition;
  uint16 flags;
  uint16 type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    uint64 payload[3];  // the size and alignment of the largest member
  };
};

class IEventList : public FUnknown {
 public:
  virtual int32 VST3_CALL getEventCount() = 0;
  virtual tresult VST3_CALL getEvent(int32 index, Event& e) = 0;
  virtual tresult VST3_CALL addEvent(Event& e) = 0;

  static constexpr Uid iid = make_uid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

 protected:
  ~IEventList() = default;
};

static_assert(std::is_standard_layout_v<NoteOnEvent> && sizeof(NoteOnEvent) == 20);
static_assert(offsetof(NoteOnEvent, velocity) == 8 && offsetof(NoteOnEvent, noteId) == 16);
static_assert(std::is_standard_layout_v<NoteOffEvent> && sizeof(NoteOffEvent) == 16);
static_assert(offsetof(NoteOffEvent, velocity) == 4 && offsetof(NoteOffEvent, tuning) == 12);
static_assert(std::is_standard_layout_v<Event> && sizeof(Event) == 48 && alignof(Event) == 8);
static_assert(offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 &&
              offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24 &&
              offsetof(Event, noteOff) == 24);

}  // namespace vst3
