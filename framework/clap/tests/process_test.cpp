/*
 * Drives the plug-in fixture through its host-side calls and checks what process writes, returns
 * and announces. Sessions are fresh per test or case; parameters that must differ from their
 * defaults are flushed first, then activate and start_processing come before any process call.
 * Errors arrive by two routes: the result of one process call, and the list the session's host
 * gathers over its lifetime. Comparing either with an empty vector makes a failure print the
 * messages themselves. Random input uses fixed seeds, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <xmmintrin.h>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include "framework/clap/tests/fixture_session.h"

namespace fw {
namespace {

using clap_test::AudioBlock;
using clap_test::InputEvents;

constexpr std::uint32_t kLatency = 16;  // the fixture at its default of one step

// Writes just the first frames samples of each channel, so frames must not exceed the block's
// size. The generator is passed by reference: successive blocks continue the sequence, and a block
// repeated or dropped by the plug-in cannot match by chance.
void fill_noise(AudioBlock& block, std::mt19937& rng, std::uint32_t frames) {
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (std::uint32_t c = 0; c < block.channels(); ++c) {
    for (std::uint32_t i = 0; i < frames; ++i) block.input(c)[i] = noise(rng);
  }
}

// Every output sample is the input of kLatency samples before: copying, in-place handling and
// the cutting of blocks lose or repeat nothing.
TEST(Process, OutputIsTheDelayedInputForEveryConfigurationLayoutAndBlockSize) {
  struct Layout {
    std::uint32_t config;
    std::uint32_t channels;
    bool in_place;
  };
  const std::array<Layout, 4> layouts = {
      {{0, 2, false}, {0, 2, true}, {1, 1, false}, {1, 1, true}}};
  // 1, 7 and 10 are shorter than the 16-sample delay, so a sample has to survive across several
  // calls; 17 is just longer than it.
  const std::array<std::uint32_t, 9> sizes = {1, 7, 10, 17, 256, 1024, 2027, 4096, 16384};
  std::mt19937 rng(1234);
  SCOPED_TRACE("seed 1234");
  for (const auto& layout : layouts) {
    for (std::uint32_t max : sizes) {
      SCOPED_TRACE(testing::Message()
                   << "config " << layout.config
                   << (layout.in_place ? " in place" : " out of place") << " max " << max);
      FixtureSession s;
      // The port configuration must be chosen while the plug-in is inactive, hence before
      // activate.
      ASSERT_TRUE(s.plugin.ext().configs->select(s.plugin.plugin(), layout.config));
      ASSERT_TRUE(s.plugin.activate(48000, 1, max));
      ASSERT_TRUE(s.plugin.start_processing());
      AudioBlock block(layout.channels, max, layout.in_place);
      InputEvents none;
      // A copy of all input so far is needed because in-place processing overwrites the samples it
      // was given.
      std::vector<std::vector<float>> history(layout.channels);
      std::uniform_int_distribution<std::uint32_t> size(1, max);
      std::size_t produced = 0;
      for (int b = 0; b < 4; ++b) {
        // The first block takes the full activated size, which random sizes might never hit; the
        // other three are anywhere from 1 to max.
        const std::uint32_t frames = b == 0 ? max : size(rng);
        fill_noise(block, rng, frames);
        for (std::uint32_t c = 0; c < layout.channels; ++c) {
          history[c].insert(history[c].end(), block.input(c), block.input(c) + frames);
        }
        const auto result = s.plugin.process(block, frames, none);
        ASSERT_EQ(result.errors, std::vector<std::string>{});
        for (std::uint32_t c = 0; c < layout.channels; ++c) {
          for (std::uint32_t i = 0; i < frames; ++i) {
            const std::size_t t = produced + i;
            // t counts from the start of the stream, not of the block. Sample 15 is still the
            // empty delay line and expects 0, sample 16 expects history 0 and sample 20 expects
            // history 4.
            const float expected = t < kLatency ? 0.0f : history[c][t - kLatency];
            // Equality has no tolerance, so the default settings must pass samples through without
            // any rounding.
            ASSERT_EQ(block.output(c)[i], expected) << "sample " << t;
          }
        }
        produced += frames;
      }
      EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
    }
  }
}

TEST(Process, ActivatesAtEveryRateTheProcessorTakesAndRefusesTheRestCleanly) {
  struct Row {
    double rate;
    bool ok;
  };
  // The edges are pinned from both sides: 8000 and 768000 are accepted, 7999.9 and 768001 refused.
  // Fractional rates within the range must work too.
  const std::array<Row, 16> rows = {{{8000, true},
                                     {22050, true},
                                     {44100, true},
                                     {48000, true},
                                     {88200, true},
                                     {96000, true},
                                     {192000, true},
                                     {384000, true},
                                     {768000, true},
                                     {12345.678, true},
                                     {45678.901, true},
                                     {123456.78, true},
                                     {1234.5678, false},
                                     {4000, false},
                                     {7999.9, false},
                                     {768001, false}}};
  // One session serves all rows, so each accepted rate after the first also proves that the
  // plug-in can be activated again after a deactivate.
  FixtureSession s;
  AudioBlock block(2, 512, false);
  InputEvents none;
  std::mt19937 rng(99);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rate);
    ASSERT_EQ(s.plugin.activate(row.rate, 1, 512), row.ok);
    // A refused activation leaves nothing to stop or deactivate.
    if (!row.ok) continue;
    ASSERT_TRUE(s.plugin.start_processing());
    for (int b = 0; b < 5; ++b) {
      fill_noise(block, rng, 512);
      ASSERT_EQ(s.plugin.process(block, 512, none).errors, std::vector<std::string>{});
    }
    // Processing has to stop before deactivate, and the next row can only activate an inactive
    // plug-in.
    s.plugin.stop_processing();
    s.plugin.deactivate();
  }
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// The latency reported in activate is the delay an impulse takes through the bypassed path.
TEST(Process, MeasuredDelayEqualsTheReportedLatency) {
  for (int steps : {1, 3, 8}) {
    SCOPED_TRACE(steps);
    FixtureSession s;
    InputEvents set;
    // The host value of steps counts from zero: three steps are sent as 2.0 and should report 3 *
    // 16 = 48 samples.
    set.param_value(0, id_of("steps"), steps - 1);
    set.param_value(0, id_of("bypass"), 1.0);
    s.plugin.flush(set);
    ASSERT_TRUE(s.plugin.activate(44100, 1, 512));
    // One announcement is expected even for a single step, where the latency is the default 16.
    EXPECT_EQ(s.host.latency_changes, 1);
    const std::uint32_t reported = s.plugin.ext().latency->get(s.plugin.plugin());
    EXPECT_EQ(reported, kLatency * static_cast<std::uint32_t>(steps));
    ASSERT_TRUE(s.plugin.start_processing());
    AudioBlock block(2, 512, false);
    // With the impulse at sample 0, the index of the output peak is the delay itself. The longest
    // case, 8 * 16 = 128, fits well inside the 512 samples.
    block.input(0)[0] = 1.0f;
    InputEvents none;
    ASSERT_EQ(s.plugin.process(block, 512, none).errors, std::vector<std::string>{});
    const float* out = block.output(0);
    // Magnitudes are compared so that a negative peak would count too.
    const auto peak = std::max_element(
        out, out + 512, [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(static_cast<std::uint32_t>(peak - out), reported);
  }
}

TEST(Process, RunsWithFlushToZeroAndRestoresTheCallersMode) {
  FixtureSession s;
  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock block(2, 64, false);
  // A quarter of the smallest normal float is subnormal: nonzero in the buffer, but zero once
  // arithmetic flushes subnormals.
  for (std::uint32_t c = 0; c < 2; ++c) std::fill_n(block.input(c), 64, FLT_MIN / 4.0f);
  InputEvents none;
  unsigned before = 0;
  unsigned after = 0;
  // The control register belongs to a thread, so it must be set and read on the audio thread that
  // runs process. The mask clears flush-to-zero (0x8000) and denormals-are-zero (0x0040), so zeros
  // in the output can't come from a mode that was already on.
  s.plugin.audio().run([&] {
    _mm_setcsr(_mm_getcsr() & ~0x8040u);
    before = _mm_getcsr();
  });
  ASSERT_EQ(s.plugin.process(block, 64, none).errors, std::vector<std::string>{});
  // The first block starts with 16 samples of empty delay line, which are zero in any mode. The
  // second block's output is delayed subnormal input throughout, and that is what the last loop
  // examines.
  ASSERT_EQ(s.plugin.process(block, 64, none).errors, std::vector<std::string>{});
  s.plugin.audio().run([&] { after = _mm_getcsr(); });
  // The whole register is compared, sticky exception flags included, not just the two mode bits.
  EXPECT_EQ(after, before);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block.output(0)[i], 0.0f);
}

// Notes mode writes a code of the last note event into every sample, so delivery can be seen.
class NoteDelivery : public ::testing::Test {
 protected:
  // The mode is flushed before activation, so notes mode is in force from the first sample.
  void SetUp() override {
    InputEvents mode;
    mode.param_value(0, id_of("mode"), 1.0);
    s.plugin.flush(mode);
    ASSERT_TRUE(s.plugin.activate(48000, 1, 32));
    ASSERT_TRUE(s.plugin.start_processing());
  }
  // Returns a copy of channel 0, so the next call can reuse the block. The check is an EXPECT
  // because gtest's ASSERT macros only compile in functions returning void.
  std::vector<float> run(const InputEvents& events) {
    const auto result = s.plugin.process(block, 32, events);
    EXPECT_EQ(result.errors, std::vector<std::string>{});
    return {block.output(0), block.output(0) + 32};
  }
  FixtureSession s;
  AudioBlock block{2, 32, false};
};

TEST_F(NoteDelivery, EventsArriveAtTheirSampleInBothDialects) {
  struct Row {
    const char* name;
    void (*fill)(InputEvents&);
    std::array<std::pair<std::uint32_t, float>, 3> expect;  // sample, code
  };
  // The codes read as follows: -1 means no note yet, a note on gives the key plus 0.5 at full
  // velocity, a note off gives 1000 plus the key, and a choke gives 2000 plus the key. Most rows
  // also test the sample just before an event, which catches early delivery.
  const std::array<Row, 9> rows = {{
      {"CLAP note on at 5",
       [](InputEvents& e) { e.note(CLAP_EVENT_NOTE_ON, 5, 60, 1.0); },
       {{{4, -1.0f}, {5, 60.5f}, {31, 60.5f}}}},
      {"CLAP off and choke",
       [](InputEvents& e) {
         e.note(CLAP_EVENT_NOTE_OFF, 3, 61, 0.0);
         e.note(CLAP_EVENT_NOTE_CHOKE, 9, 62, 0.0);
       },
       {{{3, 1061.0f}, {8, 1061.0f}, {9, 2062.0f}}}},
      {"two events at one offset, in order",
       [](InputEvents& e) {
         // Both events fall on sample 7 and the later one in the list wins, giving 1060 rather
         // than 60.5.
         e.note(CLAP_EVENT_NOTE_ON, 7, 60, 1.0);
         e.note(CLAP_EVENT_NOTE_OFF, 7, 60, 0.0);
       },
       {{{6, -1.0f}, {7, 1060.0f}, {31, 1060.0f}}}},
      {"MIDI on, velocity-0 on, running status",
       [](InputEvents& e) {
         e.midi(2, 0x90, 64, 127);
         // A MIDI note on with velocity 0 stays a note on here: the code is 64.0, not the 1064 of
         // a note off.
         e.midi(4, 0x90, 64, 0);
         // The first byte is below 0x80, so it is data under the earlier 0x90 status: key 65 at
         // velocity 127 gives 65.5.
         e.midi(6, 65, 127, 0);
       },
       {{{2, 64.5f}, {4, 64.0f}, {6, 65.5f}}}},
      {"MIDI off",
       [](InputEvents& e) { e.midi(1, 0x80, 64, 0); },
       {{{0, -1.0f}, {1, 1064.0f}, {2, 1064.0f}}}},
      {"wildcard and out-of-range keys are ignored",
       [](InputEvents& e) {
         // Key -1 is the CLAP wildcard and 200 lies above the highest key, 127. Neither may alter
         // the code, so it stays -1 until the valid note at sample 3.
         e.note(CLAP_EVENT_NOTE_OFF, 1, -1, 0.0);
         e.note(CLAP_EVENT_NOTE_ON, 2, 200, 1.0);
         e.note(CLAP_EVENT_NOTE_ON, 3, 10, 1.0);
       },
       {{{1, -1.0f}, {2, -1.0f}, {3, 10.5f}}}},
      {"other spaces and kinds are ignored",
       [](InputEvents& e) {
         // The last argument places this note outside the core event space, where its type number
         // must not be read as a note on.
         e.note(CLAP_EVENT_NOTE_ON, 1, 20, 1.0, 0, 0, 0xb33f);
         e.note(CLAP_EVENT_NOTE_EXPRESSION, 2, 21, 1.0);
         e.midi(3, 0xB0, 7, 100);
         e.note(CLAP_EVENT_NOTE_ON, 4, 22, 1.0);
       },
       {{{3, -1.0f}, {4, 22.5f}, {5, 22.5f}}}},
      {"a transport event mid-block changes nothing audible",
       [](InputEvents& e) {
         e.transport(0);
         e.note(CLAP_EVENT_NOTE_ON, 8, 30, 1.0);
         e.transport(8);
         e.transport(20);
       },
       {{{7, -1.0f}, {8, 30.5f}, {31, 30.5f}}}},
      {"an event past the block lands on its last sample",
       [](InputEvents& e) { e.note(CLAP_EVENT_NOTE_ON, 500, 40, 1.0); },
       {{{30, -1.0f}, {31, 40.5f}, {0, -1.0f}}}},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the code left by the previous row; otherwise the samples expected to be -1 would
    // still show the last note.
    s.plugin.reset();
    InputEvents events;
    row.fill(events);
    const auto out = run(events);
    for (const auto& [sample, code] : row.expect)
      EXPECT_EQ(out[sample], code) << "sample " << sample;
  }
}

TEST(Process, TailIsZeroUntilTheFirstBlockThenInfinite) {
  FixtureSession s;
  const auto* tail = s.plugin.ext().tail;
  ASSERT_NE(tail, nullptr);
  // Before any processing there is nothing to ring out.
  EXPECT_EQ(tail->get(s.plugin.plugin()), 0u);
  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock block(2, 64, true);
  InputEvents none;
  for (int i = 0; i < 3; ++i) {
    const auto result = s.plugin.process(block, 64, none);
    EXPECT_EQ(result.status, CLAP_PROCESS_CONTINUE);
  }
  // CLAP treats a tail of INT32_MAX or more as infinite. It may be asked for on the main thread or
  // the audio thread, so both are tried.
  EXPECT_GE(tail->get(s.plugin.plugin()), 0x7fffffffu);
  s.plugin.audio().run([&] { EXPECT_GE(tail->get(s.plugin.plugin()), 0x7fffffffu); });
  EXPECT_EQ(s.host.tail_changes, 1) << "announced once, on the audio thread";
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Random automation every 10 samples with modulation, random block sizes, notes and transport.
TEST(Process, SurvivesDenseRandomAutomationAndModulation) {
  std::mt19937 rng(31337);
  SCOPED_TRACE("seed 31337");
  FixtureSession s;
  ASSERT_TRUE(s.plugin.activate(96000, 1, 2048));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock block(2, 2048, false);
  // Overshoots the range by a fifth at both ends, so out-of-range values arrive as well. For
  // steps, scaled by 7, this means -1.4 to 8.4 against host values of 0 to 7.
  std::uniform_real_distribution<double> value(-0.2, 1.2);
  std::uniform_int_distribution<std::uint32_t> size(1, 2048);
  const std::array<std::pair<const char*, double>, 4> scale = {
      {{"gain", 1.0}, {"steps", 7.0}, {"bypass", 1.0}, {"mode", 1.0}}};
  for (int b = 0; b < 40; ++b) {
    // Every fifth block is a single sample, which still carries all the events due at time 0.
    const std::uint32_t frames = b % 5 == 0 ? 1 : size(rng);
    InputEvents events;
    // Events are added in rising time order, as CLAP requires of an input list. At time 0 every
    // kind lands on the same sample.
    for (std::uint32_t t = 0; t < frames; t += 10) {
      for (const auto& [name, top] : scale) events.param_value(t, id_of(name), value(rng) * top);
      events.param_mod(t, id_of("gain"), value(rng) - 0.5);
      if (t % 30 == 0)
        events.note(CLAP_EVENT_NOTE_ON, t, static_cast<std::int16_t>(rng() % 128), 0.8);
      if (t % 70 == 0) events.transport(t);
    }
    fill_noise(block, rng, frames);
    // No sample values are predicted; the requirement is that no block reports an error.
    const auto result = s.plugin.process(block, frames, events);
    ASSERT_EQ(result.errors, std::vector<std::string>{}) << "block " << b;
  }
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

TEST(Process, TwoInstancesInOneProcessAreIndependent) {
  FixtureSession a;
  FixtureSession b;
  InputEvents loud;
  // Only the first instance is changed, before both are activated, so any shared parameter storage
  // would show in the second.
  loud.param_value(0, id_of("gain"), gain_db_to_host(12.0));
  a.plugin.flush(loud);
  ASSERT_TRUE(a.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(b.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(a.plugin.start_processing());
  ASSERT_TRUE(b.plugin.start_processing());
  AudioBlock block_a(2, 64, false);
  AudioBlock block_b(2, 64, false);
  for (std::uint32_t c = 0; c < 2; ++c) {
    std::fill_n(block_a.input(c), 64, 0.25f);
    std::fill_n(block_b.input(c), 64, 0.25f);
  }
  InputEvents none;
  ASSERT_EQ(a.plugin.process(block_a, 64, none).errors, std::vector<std::string>{});
  ASSERT_EQ(b.plugin.process(block_b, 64, none).errors, std::vector<std::string>{});
  // 12 dB is a factor of about 3.98, so 0.25 becomes about 0.995. Sample 32 lies past the
  // 16-sample delay, where the output is no longer the initial silence.
  EXPECT_NEAR(block_a.output(0)[32], 0.25f * std::pow(10.0f, 12.0f / 20.0f), 1e-5f);
  EXPECT_EQ(block_b.output(0)[32], 0.25f);
  // 0.5 is the host value of the untouched default gain, 0 dB.
  EXPECT_EQ(b.plugin.value(id_of("gain")), 0.5);
}

TEST(Process, MissingOrShortBuffersAreHandled) {
  FixtureSession s;
  ASSERT_TRUE(s.plugin.activate(48000, 1, 64));
  ASSERT_TRUE(s.plugin.start_processing());
  AudioBlock mono(1, 64, false);  // one channel where the stereo configuration needs two
  InputEvents none;
  const auto result = s.plugin.process(mono, 64, none);
  EXPECT_EQ(result.status, CLAP_PROCESS_ERROR);
  AudioBlock stereo(2, 64, false);
  clap_test::OutputEvents out;
  // Filled in by hand to present no input port at all: a null input array with a count of 0,
  // beside one valid stereo output.
  const clap_process_t no_input{0, 64, nullptr,     nullptr,   stereo.output_buffer(),
                                0, 1,  none.clap(), out.clap()};
  // Starts as an error so that the check below passes only if process really returned CONTINUE.
  clap_process_status status = CLAP_PROCESS_ERROR;
  stereo.prepare();
  s.plugin.audio().run([&] { status = s.plugin.plugin()->process(s.plugin.plugin(), &no_input); });
  EXPECT_EQ(status, CLAP_PROCESS_CONTINUE);
  EXPECT_EQ(stereo.check(64), std::vector<std::string>{}) << "silence written for a missing input";
}

}  // namespace
}  // namespace fw
