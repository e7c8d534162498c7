// How Tessork turns a host block into engine calls: note events of both dialects reach the note
// tracker at their sample and in queue order, events it must not use change nothing, the mono
// configuration runs a one-channel engine, and a refused activation leaves the plug-in usable.
//
// Note delivery is observed in the audio. With the MIDI source and a 100 ms Smooth, a note that
// follows a held note glides to its pitch while a note after silence jumps there, so the output
// tells whether a note was still held when the next began. Equal event streams must give
// bit-identical output; a control stream that differs only where delivery matters must not.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

// One latency at 48 kHz (3224 samples) plus room for the notes' effect on the delayed audio.
constexpr std::size_t kFrames = 8192;

Rendered follow_midi(const Script& script) {
  Session s;
  s.set({{"source", 1.0}, {"smooth", 1.0}});
  EXPECT_TRUE(s.start(48000, 512));
  Rendered rendered = render(s.plugin, noise(2, kFrames, 0.3f, 41), script);
  EXPECT_EQ(rendered.errors, std::vector<std::string>{});
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
  return rendered;
}

// Note 48 starts, ends at sample 5 by the row's event, and 60 starts at sample 6 after silence.
TEST(NoteBridge, EveryWayOfEndingANoteEndsItAtItsSample) {
  using End = void (*)(Script&, std::uint32_t time);
  struct Row {
    const char* name;
    End end;
  };
  const std::array<Row, 5> rows = {{
      {"CLAP note on with velocity 0",
       [](Script& s, std::uint32_t t) { s.note(CLAP_EVENT_NOTE_ON, t, 48, 0.0); }},
      {"CLAP choke", [](Script& s, std::uint32_t t) { s.note(CLAP_EVENT_NOTE_CHOKE, t, 48, 0.0); }},
      {"MIDI note off", [](Script& s, std::uint32_t t) { s.midi(t, 0x80, 48, 64); }},
      {"MIDI note on with velocity 0", [](Script& s, std::uint32_t t) { s.midi(t, 0x90, 48, 0); }},
      {"CLAP note with a negative velocity",
       [](Script& s, std::uint32_t t) { s.note(CLAP_EVENT_NOTE_ON, t, 48, -0.5); }},
  }};
  const auto stream = [](End end, std::uint32_t end_time) {
    Script script;
    script.note(CLAP_EVENT_NOTE_ON, 0, 48);
    end(script, end_time);
    script.note(CLAP_EVENT_NOTE_ON, 6, 60);
    return script;
  };
  const End note_off = [](Script& s, std::uint32_t t) { s.note(CLAP_EVENT_NOTE_OFF, t, 48, 0.0); };
  const Rendered reference = follow_midi(stream(note_off, 5));
  EXPECT_FALSE(identical(reference.out, follow_midi(stream(note_off, 7)).out))
      << "control: ending 48 after 60 began makes 60 glide";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(identical(follow_midi(stream(row.end, 5)).out, reference.out));
  }
}

// Two events at one offset act in queue order: on then off leaves no note held, as an off one
// sample later does; off then on leaves the note held, as the on alone does. 72 then shows which.
TEST(NoteBridge, EventsAtOneOffsetArriveInQueueOrder) {
  const auto stream = [](std::uint32_t on, std::uint32_t off, bool off_first) {
    Script script;
    if (off_first) script.note(CLAP_EVENT_NOTE_OFF, off, 60, 0.0);
    script.note(CLAP_EVENT_NOTE_ON, on, 60);
    if (!off_first) script.note(CLAP_EVENT_NOTE_OFF, off, 60, 0.0);
    script.note(CLAP_EVENT_NOTE_ON, 300, 72);
    return script;
  };
  const Rendered on_then_off = follow_midi(stream(10, 10, false));
  const Rendered off_then_on = follow_midi(stream(10, 10, true));
  EXPECT_TRUE(identical(on_then_off.out, follow_midi(stream(10, 11, false)).out));
  EXPECT_TRUE(identical(off_then_on.out, follow_midi(stream(10, 9, true)).out));
  EXPECT_FALSE(identical(on_then_off.out, off_then_on.out));
}

// One phrase, played through CLAP notes, through MIDI with and without running status, and
// through both mixed: legato glides, a return to an older held note, a choke, a jump.
TEST(NoteBridge, BothDialectsReachTheTrackerAlike) {
  Script clap;
  clap.note(CLAP_EVENT_NOTE_ON, 0, 48);
  clap.note(CLAP_EVENT_NOTE_ON, 100, 55, 0.5);
  clap.note(CLAP_EVENT_NOTE_OFF, 400, 55, 0.0);
  clap.note(CLAP_EVENT_NOTE_CHOKE, 600, 48, 0.0);
  clap.note(CLAP_EVENT_NOTE_ON, 800, 60);
  clap.note(CLAP_EVENT_NOTE_OFF, 1000, 60, 0.0);
  clap.note(CLAP_EVENT_NOTE_ON, 1200, 64);

  Script midi;
  midi.midi(0, 0x90, 48, 127);
  midi.midi(100, 55, 64, 0);  // running status: another note on
  midi.midi(400, 0x80, 55, 0);
  midi.midi(600, 0x90, 48, 0);
  midi.midi(800, 0x90, 60, 100);
  midi.midi(1000, 60, 0, 0);  // running status, velocity 0: a note off
  midi.midi(1200, 0x90, 64, 1);

  Script mixed;
  mixed.midi(0, 0x90, 48, 127);
  mixed.note(CLAP_EVENT_NOTE_ON, 100, 55);
  mixed.midi(400, 0x80, 55, 0);
  mixed.note(CLAP_EVENT_NOTE_OFF, 600, 48, 0.0);
  mixed.midi(800, 0x90, 60, 100);
  mixed.note(CLAP_EVENT_NOTE_CHOKE, 1000, 60, 0.0);
  mixed.midi(1200, 0x90, 64, 1);

  const Rendered by_clap = follow_midi(clap);
  EXPECT_FALSE(identical(by_clap.out, follow_midi({}).out)) << "control: the notes are heard";
  EXPECT_TRUE(identical(follow_midi(midi).out, by_clap.out));
  EXPECT_TRUE(identical(follow_midi(mixed).out, by_clap.out));
}

// Notes are sample-accurate, so however the host cuts the blocks, also right before or after a
// note, the same phrase sounds the same.
TEST(NoteBridge, NotesLandOnTheirSampleWhateverTheBlockSize) {
  Script phrase;
  phrase.note(CLAP_EVENT_NOTE_ON, 0, 48);
  phrase.midi(511, 0x90, 55, 100);  // the last sample of a 512-sample block
  phrase.note(CLAP_EVENT_NOTE_OFF, 512, 55, 0.0);
  phrase.note(CLAP_EVENT_NOTE_ON, 1023, 60);
  phrase.midi(1024, 0x80, 48, 0);
  const auto play = [&phrase](const std::vector<std::uint32_t>& sizes) {
    Session s;
    s.set({{"source", 1.0}, {"smooth", 1.0}});
    EXPECT_TRUE(s.start(48000, 4096));
    return render(s.plugin, noise(2, kFrames, 0.3f, 42), phrase, sizes);
  };
  const Rendered whole = play({4096});
  EXPECT_EQ(whole.errors, std::vector<std::string>{});
  for (const auto& sizes :
       std::vector<std::vector<std::uint32_t>>{{512}, {1}, {511, 1, 510, 2}, {37, 300, 1, 999}}) {
    SCOPED_TRACE(testing::Message() << "first block " << sizes[0]);
    EXPECT_TRUE(identical(play(sizes).out, whole.out));
  }
}

// Events that name no single key of our port, lie in another event space, or are of a kind the
// tracker does not use leave the output exactly as the notes alone make it.
TEST(NoteBridge, EventsItMustNotUseChangeNothing) {
  const auto notes = [] {
    Script script;
    script.note(CLAP_EVENT_NOTE_ON, 0, 48);
    script.note(CLAP_EVENT_NOTE_ON, 100, 55);
    script.note(CLAP_EVENT_NOTE_OFF, 600, 55, 0.0);
    return script;
  };
  Script noisy = notes();
  noisy.note(CLAP_EVENT_NOTE_ON, 50, -1);  // wildcard key
  noisy.note(CLAP_EVENT_NOTE_OFF, 150, -1, 0.0);
  noisy.note(CLAP_EVENT_NOTE_CHOKE, 160, -1, 0.0);
  noisy.note(CLAP_EVENT_NOTE_ON, 200, 128);
  noisy.note(CLAP_EVENT_NOTE_ON, 210, 300);
  noisy.note(CLAP_EVENT_NOTE_ON, 220, 32767);
  noisy.note(CLAP_EVENT_NOTE_ON, 230, 70, 1.0, 1);  // a note port we do not have
  noisy.note(CLAP_EVENT_NOTE_ON, 250, 70, 1.0, 0, 0xb33f);
  noisy.note(CLAP_EVENT_NOTE_OFF, 260, 55, 0.0, 0, 0xb33f);
  noisy.note(CLAP_EVENT_NOTE_END, 270, 55, 0.0);
  noisy.note(99, 280, 70);  // no event type of the core space
  noisy.at(290, [](InputEvents& e, std::uint32_t offset) {
    clap_event_note_expression_t expression{};
    expression.header = {sizeof(expression), offset, CLAP_CORE_EVENT_SPACE_ID,
                         CLAP_EVENT_NOTE_EXPRESSION, 0};
    expression.expression_id = CLAP_NOTE_EXPRESSION_TUNING;
    expression.note_id = -1;
    expression.key = 55;
    expression.value = 7.0;
    e.add(expression);
  });
  noisy.at(300, [](InputEvents& e, std::uint32_t offset) {
    clap_event_header_t short_note{sizeof(clap_event_header_t), offset, CLAP_CORE_EVENT_SPACE_ID,
                                   CLAP_EVENT_NOTE_ON, 0};  // too short to hold a key
    e.add(short_note);
  });
  noisy.midi(310, 0xB0, 7, 100);    // controller
  noisy.midi(320, 0xE0, 0, 127);    // pitch bend
  noisy.midi(330, 0xC0, 5, 0);      // program change
  noisy.midi(340, 0xA0, 55, 90);    // polyphonic key pressure
  noisy.midi(350, 0x90, 200, 100);  // data bytes above 127
  noisy.at(360, [](InputEvents& e, std::uint32_t offset) {
    e.midi(offset, 0x90, 70, 100, 1);  // MIDI for a note port we do not have
  });
  static const std::uint8_t kSysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  noisy.at(370, [](InputEvents& e, std::uint32_t offset) {
    clap_event_midi_sysex_t sysex{};
    sysex.header = {sizeof(sysex), offset, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI_SYSEX, 0};
    sysex.buffer = kSysex;
    sysex.size = sizeof(kSysex);
    e.add(sysex);
  });
  noisy.at(380, [](InputEvents& e, std::uint32_t offset) {
    clap_event_midi2_t midi2{};
    midi2.header = {sizeof(midi2), offset, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI2, 0};
    midi2.data[0] = 0x40904600;  // a MIDI 2.0 note on of note 70
    midi2.data[1] = 0xFFFF0000;
    e.add(midi2);
  });
  EXPECT_TRUE(identical(follow_midi(noisy).out, follow_midi(notes()).out));
}

// The mono configuration builds a one-channel engine fed by channel 0 alone: its output is the
// left output of the stereo configuration given that channel on both sides.
TEST(MonoConfiguration, ProcessesChannelZeroAsStereoProcessesEqualChannels) {
  const std::vector<float> tone = saw(kFrames, 110.0, 48000.0, 0.4f);
  Session stereo;
  ASSERT_TRUE(stereo.start(48000, 512, 0));
  const Rendered both = render(stereo.plugin, {tone, tone});
  ASSERT_EQ(both.errors, std::vector<std::string>{});
  EXPECT_TRUE(identical(both.out[0], both.out[1]));
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "out of place");
    Session mono;
    ASSERT_TRUE(mono.start(48000, 512, 1));
    const Rendered one = render(mono.plugin, {tone}, {}, {512}, in_place);
    EXPECT_EQ(one.errors, std::vector<std::string>{}) << "one channel written, nothing past it";
    EXPECT_TRUE(identical(one.out[0], both.out[0]));
    EXPECT_EQ(mono.host.errors(), std::vector<std::string>{});
  }
}

TEST(Activation, ARefusedReactivationLeavesThePluginUsable) {
  Session s;
  ASSERT_TRUE(s.start(48000, 256));
  EXPECT_EQ(render(s.plugin, noise(2, 1024, 0.3f, 51)).errors, std::vector<std::string>{});
  s.plugin.stop_processing();
  s.plugin.deactivate();
  for (const double rate : {4000.0, 7999.0}) {
    SCOPED_TRACE(rate);
    EXPECT_FALSE(s.plugin.activate(rate, 1, 256));
  }
  EXPECT_EQ(s.host.latency_changes, 1) << "no latency announced for a refused activation";
  ASSERT_TRUE(s.plugin.activate(44100, 1, 256));
  EXPECT_EQ(s.plugin.ext().latency->get(s.plugin.plugin()), 2961u);
  EXPECT_EQ(s.host.latency_changes, 2);
  ASSERT_TRUE(s.plugin.start_processing());
  EXPECT_EQ(render(s.plugin, noise(2, 1024, 0.3f, 52)).errors, std::vector<std::string>{});
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessork_test
