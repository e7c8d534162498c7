// Tessork held to what the strictest CLAP validators and hosts check: scanning, lifecycle orders,
// block sizes and buffer layouts, sample rates, dense automation and note streams, hostile
// input, two instances at once, tail, render, and hosts lacking optional extensions. Every
// process call also passes the test host's own checks (outputs written, finite and normal,
// nothing written past the block, inputs and buffer structs untouched, threads and phases).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/clap/tests/host/conformance.h"
#include "tests/support/tessork_session.h"

namespace tessork_test {
namespace {

// The exact-match checks matter because hosts probe with ids of newer or unrelated factories; a
// non-null answer would be cast to the wrong struct.
TEST(Scan, LoadsImmediatelyAndAnswersOnlyExactIds) {
  Session s;
  ASSERT_EQ(s.library.error(), "") << "dlopen with RTLD_NOW resolves every symbol";
  const auto* factory = s.library.factory();
  EXPECT_EQ(clap_test::check_descriptor(factory->get_plugin_descriptor(factory, 0)),
            std::vector<std::string>{});
  // Index 1 is one past the single descriptor, so the factory has to check the index and answer
  // null.
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
  for (const char* id :
       {"", "clap.plugin-factory/2", "clap.preset-discovery-factory/2", "tessork"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(s.library.entry()->get_factory(id), nullptr);
  }
  const std::string id = factory->get_plugin_descriptor(factory, 0)->id;
  // One id is longer than the real one and one is shorter, so a comparison that stops at a common
  // prefix fails in either direction.
  for (const std::string& wrong :
       {id + "x1", id.substr(0, id.size() - 1), std::string("TESSORK")}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(factory->create_plugin(factory, s.host.clap(), wrong.c_str()), nullptr);
  }
  // The counterpart of the refusals above: the session got its own plug-in from this same library.
  EXPECT_NE(s.plugin.plugin(), nullptr);
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Each cycle renders after a start, after a reset and after a stop and restart without
// deactivation, then deactivates so that the next cycle can activate with another rate or port
// configuration.
TEST(Lifecycle, RunsEveryOrderHostsUse) {
  Session s;
  const Signal stereo = noise(2, 1024, 0.3f, 61);
  const Signal mono = noise(1, 1024, 0.3f, 62);
  for (int cycle = 0; cycle < 4; ++cycle) {
    SCOPED_TRACE(cycle);
    // The cycles cover the four pairs: 0 is 48000 stereo, 1 is 48000 mono, 2 is 44100 stereo, 3 is
    // 44100 mono.
    const std::uint32_t config = cycle % 2;
    ASSERT_TRUE(s.start(cycle < 2 ? 48000 : 44100, 256, config));
    const Signal& input = config == 0 ? stereo : mono;
    EXPECT_EQ(render(s.plugin, input).errors, std::vector<std::string>{});
    // Reset comes while the plug-in is still active and processing, so the render that follows has
    // to work without a new activation.
    s.plugin.reset();
    EXPECT_EQ(render(s.plugin, input).errors, std::vector<std::string>{});
    s.plugin.stop_processing();
    ASSERT_TRUE(s.plugin.start_processing());
    EXPECT_EQ(render(s.plugin, input).errors, std::vector<std::string>{});
    s.plugin.stop_processing();
    s.plugin.deactivate();
  }
  ASSERT_TRUE(s.plugin.activate(48000, 1, 256));  // activated and deactivated without processing
  s.plugin.deactivate();
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Hosts save and load on the main thread while the audio thread keeps processing; every load
// rebuilds the engine while blocks keep coming.
TEST(Lifecycle, StateLoadsOnTheMainThreadWhileTheAudioThreadProcesses) {
  // A separate instance produces the two saved states. They differ in source, depth, bypass and
  // the high edge, so each load in the loop below really changes the settings.
  Session donor;
  donor.set({{"source", 1.0}, {"depth", 0.9}, {"bypass", 1.0}});
  const std::string first = *donor.plugin.save();
  donor.set({{"source", 2.0}, {"depth", 0.1}, {"bypass", 0.0}, {"high", 40.0}});
  const std::string second = *donor.plugin.save();

  Session s;
  ASSERT_TRUE(s.start(48000, 256));
  AudioBlock block(2, 256, false);
  const Signal input = noise(2, 256, 0.3f, 63);
  for (std::uint32_t c = 0; c < 2; ++c) std::copy(input[c].begin(), input[c].end(), block.input(c));
  // These two atomics are what the threads share while both run: the audio thread polls stop, and
  // the main thread watches blocks to see that processing advances.
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::vector<std::string> failures;
  s.plugin.audio().post([&] {
    InputEvents notes;
    notes.note(CLAP_EVENT_NOTE_ON, 3, 60);
    notes.note(CLAP_EVENT_NOTE_OFF, 200, 60, 0.0);
    while (!stop) {
      auto result = s.plugin.process(block, 256, notes);
      // Keeps the first failing block's errors. The vector is written on the audio thread, so the
      // main thread reads it only after wait() below.
      if (!result.errors.empty() && failures.empty()) failures = result.errors;
      ++blocks;
    }
  });
  // Every load waits for a block first: loads start only once processing has, and blocks run
  // between any two of them.
  int loads = 0;
  for (; loads < 40; ++loads) {
    const int before = blocks;
    while (blocks == before) std::this_thread::yield();
    // A failed load or save breaks out instead of asserting here: a fatal assertion would return
    // from the test while the audio thread still loops over this function's locals. The loop
    // counter then shows how far it got.
    if (!s.plugin.load(loads % 2 == 0 ? first : second, loads % 3 == 0 ? 17 : 0)) break;
    if (!s.plugin.save()) break;
  }
  // Read before stop is set, so blocks that run after the last load are not counted. Each load
  // waited for the counter to move, hence at least 40.
  const int blocks_during_loads = blocks;
  stop = true;
  s.plugin.audio().wait();
  ASSERT_EQ(loads, 40) << "a load or save failed";
  EXPECT_GE(blocks_during_loads, 40);
  EXPECT_EQ(failures, std::vector<std::string>{});
  // Loads alternate from first at index 0, so the last one, index 39, is second, and saving has to
  // give back exactly that text.
  EXPECT_EQ(s.plugin.save(), second);
  // One request to rescan values for each load; the saves in between must not add to the count.
  EXPECT_EQ(s.host.rescan_values, 40);
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Sizes a host may use up to `max`: one full block, then random sizes, a fifth of them 1.
std::vector<std::uint32_t> block_sizes(std::uint32_t max, std::mt19937& rng) {
  std::vector<std::uint32_t> sizes = {max};
  // The bounds are inclusive, so no size is ever 0 or above max, and with max 1 the whole list is
  // ones.
  std::uniform_int_distribution<std::uint32_t> size(1, max);
  for (int i = 0; i < 40; ++i) sizes.push_back(rng() % 5 == 0 ? 1 : size(rng));
  return sizes;
}

// Automation is block-accurate and the engine runs frame by frame, so without parameter events
// the output cannot depend on how the host cuts blocks or where it puts the buffers.
TEST(Blocks, OutputIsTheSameForEveryBlockSizeAndBufferPlacement) {
  // One generator runs through all the cases below, so the sizes a case gets depend on the cases
  // before it; removing or reordering cases changes them.
  std::mt19937 rng(64);
  SCOPED_TRACE("seed 64");
  for (const std::uint32_t config : {0u, 1u}) {
    const Signal input = noise(config == 0 ? 2 : 1, 6000, 0.3f, 65);
    // The yardstick for one configuration: the same input, rendered out of place in blocks of 512.
    // It is made again for mono because the input differs.
    Session reference;
    ASSERT_TRUE(reference.start(48000, 512, config));
    const Rendered expected = render(reference.plugin, input, {}, {512});
    // From single-frame blocks, through sizes that are no power of two, to a maximum larger than
    // the 6000 frames of input.
    for (const std::uint32_t max : {1u, 10u, 17u, 256u, 1024u, 2027u, 4096u, 16384u}) {
      for (const bool in_place : {false, true}) {
        SCOPED_TRACE(testing::Message() << "config " << config << ", max " << max
                                        << (in_place ? ", in place" : ", out of place"));
        // A new session for each case, since engine state left from an earlier render would change
        // the output and hide what the block sizes do.
        Session s;
        ASSERT_TRUE(s.start(48000, max, config));
        const Rendered out = render(s.plugin, input, {}, block_sizes(max, rng), in_place);
        EXPECT_EQ(out.errors, std::vector<std::string>{});
        EXPECT_TRUE(identical(out.out, expected.out));
      }
    }
  }
}

// One session goes through the whole table, so an activation also has to work after other rates.
// The refused rates come last and must leave the instance inactive without announcing a latency.
TEST(SampleRates, EveryRateFrom8kTo768kRunsAndLowerRatesAreRefused) {
  struct Row {
    double rate;
    bool accepted;
  };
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
                                     {7999, false},
                                     {7999.99, false}}};
  Session s;
  // The host's count of latency announcements after the latest accepted activation; a refused rate
  // must leave it where it was.
  int announced = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rate);
    ASSERT_EQ(s.plugin.activate(row.rate, 1, 512), row.accepted);
    if (!row.accepted) {
      EXPECT_EQ(s.host.latency_changes, announced);
      continue;
    }
    announced = s.host.latency_changes;
    const std::uint32_t latency = s.plugin.ext().latency->get(s.plugin.plugin());
    // Samples divided by rate give seconds. At 48 kHz the latency is 3224 samples, and 3224 /
    // 48000 is about 0.0672 s, inside both bounds.
    EXPECT_GT(latency / row.rate, 0.066) << "the detector window, about 67 ms at every rate";
    EXPECT_LT(latency / row.rate, 0.068);
    ASSERT_TRUE(s.plugin.start_processing());
    // Past the latency, so the tone has been followed and split into bands at this rate.
    const std::size_t frames = latency + static_cast<std::size_t>(row.rate * 0.05);
    // The tone lasts one latency plus 50 ms, at 48 kHz 3224 + 2400 = 5624 frames, so 2400 frames
    // of delayed tone are left to measure.
    const std::vector<float> tone = saw(frames, 110.0, row.rate, 0.4f);
    const Rendered out = render(s.plugin, {tone, tone}, {}, {512});
    EXPECT_EQ(out.errors, std::vector<std::string>{});
    double in_energy = 0.0;
    double out_energy = 0.0;
    // Output frame i carries input frame i - latency, so starting at latency compares the same
    // stretch of tone on both sides and keeps the index from going below zero.
    for (std::size_t i = latency; i < frames; ++i) {
      in_energy += double{tone[i - latency]} * tone[i - latency];
      out_energy += double{out.out[0][i]} * out.out[0][i];
    }
    // An energy ratio of 0.01 is -20 dB: loose enough for the processing to change the level,
    // tight enough to catch silence.
    EXPECT_GT(out_energy, 0.01 * in_energy) << "the delayed tone comes through";
    // CLAP allows activate only on an inactive plug-in, so each accepted rate has to be wound down
    // before the next row.
    s.plugin.stop_processing();
    s.plugin.deactivate();
  }
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Every parameter re-sent every 10 samples (random values beyond both ends of the range, or
// only the extremes), monophonic modulation, consistent, inconsistent and wildcard notes in both
// dialects, transport events inside blocks, random block sizes.
Script fuzz_script(std::mt19937& rng, std::uint32_t frames, bool extremes,
                   const std::vector<clap_param_info_t>& infos) {
  // Scaled by a parameter's max_value this overshoots both ends: with a maximum of 10 the values
  // run from -5 to 15. It also serves as note velocity, where it leaves the range 0 to 1.
  std::uniform_real_distribution<double> unit(-0.5, 1.5);
  // Key -1 is CLAP's wildcard and 128 to 130 lie above the highest MIDI key, so the plug-in also
  // meets keys it cannot use as an index.
  std::uniform_int_distribution<int> key(-1, 130);
  Script script;
  for (std::uint32_t t = 0; t < frames; t += 10) {
    for (const auto& info : infos) {
      const double value = extremes ? (rng() % 2) * info.max_value : unit(rng) * info.max_value;
      // A host may hand back the parameter's cookie or pass null, in which case the plug-in has to
      // find the parameter by its id; both paths get used.
      void* cookie = rng() % 2 == 0 ? info.cookie : nullptr;
      // Captures by value because the lambda runs later, when the script is rendered and the loop
      // variables are gone. The offset it receives is the event's place within the block being
      // filled.
      script.at(t, [=](InputEvents& e, std::uint32_t offset) {
        e.param_value(offset, info.id, value, cookie);
      });
    }
    const clap_param_info_t& modulated = infos[rng() % infos.size()];
    // Shifts the range to -1 to 1, whatever the span of the modulated parameter.
    const double amount = unit(rng) - 0.5;
    script.at(t, [=](InputEvents& e, std::uint32_t offset) {
      e.param_mod(offset, modulated.id, amount);
    });
    const auto k = static_cast<std::int16_t>(key(rng));
    switch (rng() % 6) {
      case 0:
        // The last argument becomes -1, the wildcard, or 0, so both general and specific notes
        // occur.
        script.note(CLAP_EVENT_NOTE_ON, t, k, unit(rng), static_cast<std::int16_t>(rng() % 2) - 1);
        break;
      case 1:
        script.note(CLAP_EVENT_NOTE_OFF, t, k, 0.0);
        break;
      case 2:
        script.note(CLAP_EVENT_NOTE_CHOKE, t, k, 0.0);
        break;
      case 3:
        // Velocity can come out as 0, which MIDI defines as a note-off, so this case also mixes in
        // releases without a matching note-on.
        script.midi(t, 0x90, static_cast<std::uint8_t>(rng() % 128),
                    static_cast<std::uint8_t>(rng() % 128));
        break;
      case 4:
        // The first byte stays below 0x80, where MIDI has data bytes and no status, so these
        // messages are malformed and must do no harm.
        script.midi(t, static_cast<std::uint8_t>(rng() % 128),
                    static_cast<std::uint8_t>(rng() % 128), 0);
        break;
      default:
        script.midi(t, 0x80, static_cast<std::uint8_t>(rng() % 128), 0);
        break;
    }
    // Transport comes with every tenth step and, as t rarely meets a block boundary, mostly inside
    // a block.
    if (t % 100 == 0)
      script.at(t, [](InputEvents& e, std::uint32_t offset) { e.transport(offset); });
  }
  return script;
}

// Makes no claim about the sound: a run passes when the test host's checks on each block and on
// the calls stay without errors. Both rows start from the same seed, so a failure can be repeated.
TEST(Fuzz, DenseAutomationModulationNotesAndTransportKeepEveryBlockClean) {
  struct Row {
    const char* name;
    double rate;
    bool extremes;
  };
  const std::array<Row, 2> rows = {
      {{"random values", 44100, false}, {"range extremes", 96000, true}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 rng(67);
    SCOPED_TRACE("seed 67");
    Session s;
    ASSERT_TRUE(s.start(row.rate, 2048));
    constexpr std::uint32_t kFrames = 30000;
    const Script script = fuzz_script(rng, kFrames, row.extremes, s.plugin.param_infos());
    const Rendered out =
        render(s.plugin, noise(2, kFrames, 0.5f, 68), script, block_sizes(2048, rng));
    EXPECT_EQ(out.errors, std::vector<std::string>{});
    EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
  }
}

// One instance fuzzed on its own audio thread while another processes plain noise on another:
// the plain one comes out bit for bit as an instance alone in the process does.
TEST(Instances, TwoRunningAtOnceAreIndependent) {
  constexpr std::uint32_t kFrames = 16384;
  const Signal input = noise(2, kFrames, 0.3f, 69);
  Session busy;
  Session plain;
  ASSERT_TRUE(busy.start(48000, 512));
  ASSERT_TRUE(plain.start(48000, 512));
  std::mt19937 rng(70);
  // The script is built here, before the audio threads start, because CLAP lets hosts query
  // parameter infos only on the main thread.
  const Script fuzz = fuzz_script(rng, kFrames, false, busy.plugin.param_infos());
  Rendered busy_out;
  Rendered plain_out;
  // post returns without waiting, so the two renders overlap; each thread writes its own result,
  // which is read only after both waits.
  busy.plugin.audio().post([&] { busy_out = render(busy.plugin, input, fuzz, {512}); });
  plain.plugin.audio().post([&] { plain_out = render(plain.plugin, input, {}, {512}); });
  busy.plugin.audio().wait();
  plain.plugin.audio().wait();
  EXPECT_EQ(busy_out.errors, std::vector<std::string>{});
  EXPECT_EQ(plain_out.errors, std::vector<std::string>{});

  // Created after both threads have finished, so nothing else is processing while the comparison
  // render runs.
  Session alone;
  ASSERT_TRUE(alone.start(48000, 512));
  EXPECT_TRUE(identical(plain_out.out, render(alone.plugin, input, {}, {512}).out));
}

// Non-finite, huge and subnormal input never leaves as anything but normal finite samples, and
// never leaves the plug-in stuck: clean input afterwards comes out at a sensible level.
TEST(HostileInput, NeverLeaksAndNeverSticks) {
  using Make = float (*)(std::size_t i, std::mt19937 & rng);
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // frame index serves the alternating signals and the generator the mixed one.
    Make sample;
  };
  const std::array<Row, 7> rows = {{
      {"NaN", [](std::size_t, std::mt19937&) { return std::numeric_limits<float>::quiet_NaN(); }},
      {"+infinity",
       [](std::size_t, std::mt19937&) { return std::numeric_limits<float>::infinity(); }},
      {"-infinity",
       [](std::size_t, std::mt19937&) { return -std::numeric_limits<float>::infinity(); }},
      {"±1e30", [](std::size_t i, std::mt19937&) { return i % 2 == 0 ? 1e30f : -1e30f; }},
      {"largest float", [](std::size_t, std::mt19937&) { return FLT_MAX; }},
      {"subnormals",
       [](std::size_t i, std::mt19937&) { return (i % 2 == 0 ? 1.0f : -1.0f) * FLT_MIN / 8.0f; }},
      {"all of them mixed",
       [](std::size_t, std::mt19937& rng) {
         // An ordinary 0.5 is among the values, so good samples also arrive right between the bad
         // ones.
         constexpr std::array<float, 6> kValues = {std::numeric_limits<float>::quiet_NaN(),
                                                   std::numeric_limits<float>::infinity(),
                                                   -1e30f,
                                                   FLT_MIN / 3.0f,
                                                   0.5f,
                                                   -FLT_MAX};
         return kValues[rng() % kValues.size()];
       }},
  }};
  constexpr std::size_t kHostile = 4096;
  constexpr std::size_t kClean = 3224 + 9600;  // one latency, then 200 ms at 48 kHz
  // Only the last 2048 of 16920 frames are judged. They start at 14872 and carry input from 11648
  // on, far past the 4096 hostile frames, which leaves the plug-in time to recover.
  constexpr std::size_t kTail = 2048;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 rng(71);
    // Noise fills the whole signal first and the hostile samples then overwrite its start, so
    // clean input follows directly.
    Signal input = noise(2, kHostile + kClean, 0.3f, 72);
    for (auto& channel : input) {
      for (std::size_t i = 0; i < kHostile; ++i) channel[i] = row.sample(i, rng);
    }
    Session s;
    ASSERT_TRUE(s.start(48000, 512));
    const Rendered out = render(s.plugin, input, {}, {512});
    // This covers the hostile part itself: the test host reports any output sample that is not
    // finite and normal.
    EXPECT_EQ(out.errors, std::vector<std::string>{});
    for (std::uint32_t c = 0; c < 2; ++c) {
      double in_energy = 0.0;
      double out_energy = 0.0;
      for (std::size_t i = input[c].size() - kTail; i < input[c].size(); ++i) {
        in_energy += double{input[c][i - 3224]} * input[c][i - 3224];
        out_energy += double{out.out[c][i]} * out.out[c][i];
      }
      EXPECT_GT(out_energy, 0.01 * in_energy) << "channel " << c << " recovered to within 20 dB";
    }
  }
}

// The tail depends on having processed, not on being active: it stays 0 through activation and the
// start of processing and changes with the first block.
TEST(Tail, NoneBeforeTheFirstBlockThenInfinite) {
  Session s;
  const auto* tail = s.plugin.ext().tail;
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->get(s.plugin.plugin()), 0u);
  ASSERT_TRUE(s.start(48000, 256));
  EXPECT_EQ(tail->get(s.plugin.plugin()), 0u);
  AudioBlock block(2, 256, true);
  InputEvents none;
  EXPECT_EQ(s.plugin.process(block, 256, none).status, CLAP_PROCESS_CONTINUE) << "keep calling";
  // CLAP reads a tail of INT32_MAX or more as infinite, so the exact value is left open.
  EXPECT_GE(tail->get(s.plugin.plugin()), static_cast<std::uint32_t>(INT32_MAX));
  std::uint32_t on_audio = 0;
  // CLAP allows this query on the audio thread too, and both threads have to get the same kind of
  // answer. run returns once the lambda is done, so on_audio can be read afterwards.
  s.plugin.audio().run([&] { on_audio = tail->get(s.plugin.plugin()); });
  EXPECT_GE(on_audio, static_cast<std::uint32_t>(INT32_MAX));
  EXPECT_EQ(s.host.tail_changes, 1) << "announced once, on the audio thread";
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// Offline rendering is accepted in both modes, inactive or active, and sounds the same.
TEST(Render, BothModesAreAcceptedAndSoundTheSame) {
  const Signal input = noise(2, 6000, 0.3f, 73);
  Signal outputs[2];
  for (const clap_plugin_render_mode mode : {CLAP_RENDER_REALTIME, CLAP_RENDER_OFFLINE}) {
    SCOPED_TRACE(mode);
    Session s;
    const auto* render_ext = s.plugin.ext().render;
    ASSERT_NE(render_ext, nullptr);
    // A plug-in with a hard realtime requirement could not be rendered offline, so this has to be
    // false.
    EXPECT_FALSE(render_ext->has_hard_realtime_requirement(s.plugin.plugin()));
    // The constants are 0 for realtime and 1 for offline, so 1 - mode is the other mode. It is set
    // while inactive, then switched to the wanted one while active; the same values index outputs.
    EXPECT_TRUE(render_ext->set(s.plugin.plugin(), 1 - mode));
    ASSERT_TRUE(s.start(48000, 512));
    EXPECT_TRUE(render_ext->set(s.plugin.plugin(), mode));
    outputs[mode] = render(s.plugin, input).out;
  }
  EXPECT_TRUE(identical(outputs[CLAP_RENDER_REALTIME], outputs[CLAP_RENDER_OFFLINE]));
}

// A host that offers no thread check, params, latency, tail, state, port or window extension.
TEST(Hosts, WithoutOptionalExtensionsEverythingStillWorks) {
  // With each of these switched off, the plug-in has to cope with a host that lacks the extension,
  // both at creation and later when it would notify the host.
  Session s({.thread_check = false,
             .params = false,
             .latency = false,
             .tail = false,
             .state = false,
             .audio_ports = false,
             .note_ports = false,
             .gui = false,
             .timer_support = false,
             .posix_fd_support = false});
  ASSERT_TRUE(s.start(48000, 256));
  Script notes;
  notes.note(CLAP_EVENT_NOTE_ON, 10, 50);
  EXPECT_EQ(render(s.plugin, noise(2, 2048, 0.3f, 74), notes).errors, std::vector<std::string>{});
  // The state goes out and back in between two renders, so the second one shows that the plug-in
  // still processes after a load it could not announce.
  const auto saved = s.plugin.save();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(s.plugin.load(*saved)) << "a load while active, with nobody to tell";
  EXPECT_EQ(render(s.plugin, noise(2, 2048, 0.3f, 75)).errors, std::vector<std::string>{});
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessork_test
