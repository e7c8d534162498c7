// The same sound from both formats: the seeded bassline through Tessork.vst3 and through
// Tessork.clap, loaded side by side, bit for bit, in uneven blocks. Each take of the CLAP suite's
// (the detector, MIDI notes, a fixed note) with its notes as VST3 NoteOn and NoteOff events at
// their sample offsets, one note ended by a NoteOn of velocity 0; then every parameter automated
// through parameter queues against the CLAP plug-in's parameter events, the same value reached
// in every block; and events the plug-in must not use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/render_record.h"
#include "tests/support/vst3_session.h"

namespace tessork_test {
namespace {

// Block boundaries fall anywhere in a hop of the detector and next to the notes.
const std::vector<std::uint32_t> kUneven = {512, 97, 300, 1, 64, 233};

std::size_t samples_of(const Signal& signal) {
  std::size_t count = 0;
  for (const auto& channel : signal) count += channel.size();
  return count;
}

// `ended_by_velocity_0`: which note's end is a NoteOn of velocity 0; `dropped`: a note end left
// out, for a control.
Signal vst3_take(const Take& take, const Signal& input, std::size_t ended_by_velocity_0,
                 std::size_t dropped = SIZE_MAX) {
  Vst3Session s;
  EXPECT_TRUE(s.start(kBasslineRate, 512));
  for (const auto& [id, value] : take.settings) s.set({{id, value}});
  Vst3Script script;
  if (take.notes) {
    std::size_t ends = 0;
    for (const dsp::test::NoteEvent& e : bassline_notes()) {
      const auto time = static_cast<std::uint32_t>(e.frame);
      if (e.on) {
        script.note_on(time, e.note);
      } else if (ends++ == ended_by_velocity_0) {
        script.note_on(time, e.note, 0.0f);
      } else if (ends - 1 != dropped) {
        script.note_off(time, e.note);
      }
    }
  }
  const Rendered out = render(s.plugin, input, script, kUneven);
  EXPECT_EQ(out.errors, std::vector<std::string>{}) << take.name;
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{}) << take.name;
  return out.out;
}

TEST(Vst3SameSound, EveryTakeOfTheBasslineIsTheClapPluginsBitForBit) {
  const Signal input = bassline_input();
  std::size_t compared = 0;
  for (const Take& take : same_sound_takes()) {
    SCOPED_TRACE(take.name);
    const Signal clap = render_clap_take(take, input, kUneven);
    const Signal vst3 = vst3_take(take, input, 1);
    const Difference difference = compare(vst3, clap);
    EXPECT_EQ(difference.samples, 0u)
        << "largest difference " << difference.largest << ", first at channel "
        << difference.first_channel << " frame " << difference.first_frame;
    compared += samples_of(clap);
    if (take.notes) {
      EXPECT_NE(compare(vst3_take(take, input, 1, 2), clap).samples, 0u)
          << "control: a note left held is heard, so the ends compared are too";
    }
  }
  std::cout << "compared " << compared << " samples of " << same_sound_takes().size() << " takes\n";
  RecordProperty("samples_compared", static_cast<int>(compared));
}

// Each block a parameter's queue holds one to three points at random offsets, some with none at
// offset 0; the CLAP plug-in gets the same values as parameter events at the same samples. Each
// format plays a block at the value its last point or event sets, so the two sound alike.
TEST(Vst3SameSound, QueuesAndClapParameterEventsAutomateAlike) {
  std::mt19937 rng(131);
  SCOPED_TRACE("seed 131");
  const Signal input = bassline_input();
  const std::size_t frames = input[0].size();
  Vst3Session s;
  Session clap;
  const std::vector<vst3::ParameterInfo> infos = s.plugin.param_infos();
  Vst3Script queues;
  Script events;
  for (const dsp::test::NoteEvent& e : bassline_notes()) {
    const auto time = static_cast<std::uint32_t>(e.frame);
    events.note(e.on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF, time, e.note);
    if (e.on) {
      queues.note_on(time, e.note);
    } else {
      queues.note_off(time, e.note);
    }
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::size_t points = 0;
  std::size_t start = 0;
  for (std::size_t b = 0; start < frames; start += kUneven[b++ % kUneven.size()]) {
    const auto length = static_cast<std::uint32_t>(
        std::min<std::size_t>(kUneven[b % kUneven.size()], frames - start));
    for (const auto& info : infos) {
      if ((info.flags & vst3::ParameterInfo::kIsBypass) != 0) continue;  // keep the engine heard
      const int count = 1 + static_cast<int>(rng() % 3);
      for (int p = 0; p < count; ++p) {
        const auto time = static_cast<std::uint32_t>(start + rng() % length);
        double normalized = unit(rng);
        if (info.stepCount > 0)
          normalized = static_cast<double>(rng() % (info.stepCount + 1)) / info.stepCount;
        const vst3::ParamID id = info.id;
        const double clap_value = clap_value_of(info, normalized);
        queues.at(time, [=](Vst3Events& e, std::uint32_t offset) {
          e.params.add(id, static_cast<vst3::int32>(offset), normalized);
        });
        events.at(time, [=](InputEvents& e, std::uint32_t offset) {
          e.param_value(offset, id, clap_value);
        });
        ++points;
      }
    }
  }
  ASSERT_TRUE(s.start(kBasslineRate, 512));
  ASSERT_TRUE(clap.start(kBasslineRate, 512));
  const Rendered by_queues = render(s.plugin, input, queues, kUneven);
  const Rendered by_events = render(clap.plugin, input, events, kUneven);
  EXPECT_EQ(by_queues.errors, std::vector<std::string>{});
  EXPECT_EQ(by_events.errors, std::vector<std::string>{});
  const Difference difference = compare(by_queues.out, by_events.out);
  EXPECT_EQ(difference.samples, 0u)
      << "largest difference " << difference.largest << ", first at channel "
      << difference.first_channel << " frame " << difference.first_frame;
  for (const auto& info : infos) {
    SCOPED_TRACE(utf8(info.title));
    EXPECT_EQ(clap_value_of(info, s.plugin.value(info.id)), clap.plugin.value(info.id));
  }
  std::cout << "compared " << samples_of(by_events.out) << " samples under " << points
            << " automation points\n";
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
  EXPECT_EQ(clap.host.errors(), std::vector<std::string>{});
}

// Following MIDI notes with a long Smooth, where whether a note is still held shows in the sound.
Rendered follow_notes(const Vst3Script& script, const Signal& input) {
  Vst3Session s;
  s.set({{"source", 1.0}, {"smooth", 1.0}});
  EXPECT_TRUE(s.start(48000, 512));
  Rendered rendered = render(s.plugin, input, script, {512});
  EXPECT_EQ(rendered.errors, std::vector<std::string>{});
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
  return rendered;
}

// Events on another bus, of kinds the plug-in does not use, or naming no key leave the output as
// the notes alone make it; those notes sound as the CLAP plug-in's.
TEST(Vst3Notes, EventsItMustNotUseChangeNothing) {
  const Signal input = noise(2, 8192, 0.3f, 132);
  const auto notes = [] {
    Vst3Script script;
    script.note_on(0, 48);
    script.note_on(100, 55);
    script.note_off(600, 55);
    return script;
  };
  Vst3Script noisy = notes();
  for (const std::int16_t pitch : {128, 300, -1, 32767, -32768}) {
    noisy.at(200, [=](Vst3Events& e, std::uint32_t offset) {
      e.notes.add_note_on(static_cast<vst3::int32>(offset), pitch, 1.0f);
    });
  }
  noisy.at(250, [](Vst3Events& e, std::uint32_t offset) {
    vst3::Event on{};
    on.busIndex = 1;  // buses we do not have
    on.sampleOffset = static_cast<vst3::int32>(offset);
    on.type = vst3::Event::kNoteOnEvent;
    on.noteOn = {0, 70, 0.0f, 1.0f, 0, -1};
    e.notes.add(on);
    vst3::Event off = on;
    off.busIndex = -1;
    off.type = vst3::Event::kNoteOffEvent;
    off.noteOff = {0, 55, 0.0f, -1, 0.0f};
    e.notes.add(off);
  });
  for (const vst3::uint16 type : {vst3::Event::kDataEvent, vst3::Event::kPolyPressureEvent,
                                  vst3::Event::kNoteExpressionValueEvent, vst3::Event::kChordEvent,
                                  vst3::Event::kLegacyMIDICCOutEvent, vst3::uint16{99}}) {
    noisy.at(300, [=](Vst3Events& e, std::uint32_t offset) {
      vst3::Event event{};
      event.sampleOffset = static_cast<vst3::int32>(offset);
      event.type = type;
      e.notes.add(event);
    });
  }
  const Rendered clean = follow_notes(notes(), input);
  EXPECT_FALSE(identical(clean.out, follow_notes({}, input).out)) << "control: notes are heard";
  EXPECT_TRUE(identical(follow_notes(noisy, input).out, clean.out));

  Session clap;
  clap.set({{"source", 1.0}, {"smooth", 1.0}});
  ASSERT_TRUE(clap.start(48000, 512));
  Script clap_notes;
  clap_notes.note(CLAP_EVENT_NOTE_ON, 0, 48);
  clap_notes.note(CLAP_EVENT_NOTE_ON, 100, 55);
  clap_notes.note(CLAP_EVENT_NOTE_OFF, 600, 55, 0.0);
  EXPECT_TRUE(identical(render(clap.plugin, input, clap_notes, {512}).out, clean.out));
}

}  // namespace
}  // namespace tessork_test
