// tessork-render against the test fixture, whose output is predictable to the sample: gain by
// text, MIDI note positions, the fallback without audio-ports-config, listings, plots, formats.

#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <array>
#include <cmath>
#include <string>

#include "midi_bytes.h"
#include "param_table.h"
#include "render_test_support.h"

namespace render_test {
namespace {

// The build must define both macros as string literals. The strings live at namespace scope
// because the MIDI test below keeps pointers to them.
const std::string kFixture = FIXTURE_PLUGIN;
const std::string kPlainFixture = FIXTURE_PLAIN_PLUGIN;

TEST(FixtureRender, GainIsSetByTextIdDisplayNameOrNumericId) {
  // The numeric spelling asks the program's own id function for the number, so no id is hard-coded
  // here.
  const std::array<std::string, 3> kAssignments{
      "gain=-6", "Gain=-6 dB", std::to_string(render::param_id_from_text_id("gain")) + "=-6"};
  TempDir dir;
  const Audio input = test_signal(48000, 2, 0.2);
  write_wav(dir.file("in.wav"), input);
  Audio expected = input;
  // -6 dB is a factor of 10^(-0.3), about 0.501, so a sample of 0.5 is expected as about 0.251.
  for (float& x : expected.samples) x = static_cast<float>(x * std::pow(10.0, -6.0 / 20.0));
  for (const std::string& assignment : kAssignments) {
    SCOPED_TRACE(assignment);
    const RunResult run = run_render(
        {dir.file("in.wav"), dir.file("out.wav"), "--plugin", kFixture, "--set", assignment});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The tolerance leaves room for float rounding only. The fixture reports 100 samples of
    // latency, so the output must also be shifted back to line up with the input.
    EXPECT_LE(max_difference(read_audio(dir.file("out.wav")), expected), 1e-6);
  }
}

TEST(FixtureRender, MidiNotesArriveAtTheSampleTheirTimeMapsTo) {
  // Seconds: 0.25, 0.5, 1.0, then 480 ticks a second: 1.5, 2.0, 2.125.
  struct Mark {
    size_t sample;
    float value;
  };
  // Tick 1500 is 960 ticks at 960 a second plus 540 at 480 a second: 1 + 1.125 = 2.125 s, or
  // sample 102000 at 48 kHz. A note on shows as 0.5 and a note off as -0.25 whatever the velocity;
  // the song's note ons use 100, 90 and 80.
  constexpr std::array kMarks{Mark{12000, 0.5f},   Mark{24000, -0.25f}, Mark{48000, 0.5f},
                              Mark{72000, -0.25f}, Mark{96000, 0.5f},   Mark{102000, -0.25f}};
  struct PluginCase {
    const char* name;
    const std::string* path;
  };
  const std::array kPlugins{PluginCase{"CLAP note events", &kFixture},
                            PluginCase{"MIDI dialect only", &kPlainFixture}};
  TempDir dir;
  // With silent input, a nonzero output sample can only come from a note event. The 2.5 s leave
  // room after the last event at 2.125 s.
  write_wav(dir.file("silence.wav"), silence(48000, 2, 2.5));
  write_bytes(dir.file("song.mid"), two_tempo_song());
  for (const PluginCase& plugin : kPlugins) {
    SCOPED_TRACE(plugin.name);
    // No expected position is a multiple of 97. Counted from frame 0, sample 12000 is offset 69 in
    // its block (123 × 97 = 11931), so an event moved to a block edge would land on the wrong
    // sample.
    const RunResult run =
        run_render({dir.file("silence.wav"), dir.file("out.wav"), "--plugin", *plugin.path,
                    "--midi", dir.file("song.mid"), "--block", "97"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Audio out = read_audio(dir.file("out.wav"));
    std::vector<Mark> found;
    // The indexing takes the output as interleaved stereo. Marks are collected from the left
    // channel, and the right one has to stay exactly zero.
    for (size_t f = 0; f < out.frames(); ++f) {
      if (out.samples[f * 2] != 0.0f) found.push_back({f, out.samples[f * 2]});
      EXPECT_EQ(out.samples[f * 2 + 1], 0.0f) << "frame " << f;
    }
    // A missing or extra mark ends the test here, because the loop below indexes both lists
    // together. The values can be compared exactly since 0.5 and -0.25 have exact float forms.
    ASSERT_EQ(found.size(), kMarks.size());
    for (size_t i = 0; i < kMarks.size(); ++i) {
      EXPECT_EQ(found[i].sample, kMarks[i].sample) << "note event " << i;
      EXPECT_EQ(found[i].value, kMarks[i].value) << "note event " << i;
    }
  }
}

TEST(FixtureRender, APluginWithoutPortConfigurationsUsesItsFixedPorts) {
  TempDir dir;
  const Audio stereo = test_signal(48000, 2, 0.2);
  write_wav(dir.file("stereo.wav"), stereo);
  write_wav(dir.file("mono.wav"), test_signal(48000, 1, 0.2));

  // With no parameter set, this plugin passes stereo through at unity gain and reports no latency,
  // so the output has to equal the input.
  const RunResult ok =
      run_render({dir.file("stereo.wav"), dir.file("out.wav"), "--plugin", kPlainFixture});
  ASSERT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_EQ(reported_latency(ok.out), 0);
  EXPECT_LE(max_difference(read_audio(dir.file("out.wav")), stereo), 1e-6);

  // A mono file has to be refused with a reason rather than fitted to ports that do not match it.
  const RunResult mono =
      run_render({dir.file("mono.wav"), dir.file("mono-out.wav"), "--plugin", kPlainFixture});
  EXPECT_NE(mono.exit_code, 0);
  EXPECT_NE(mono.err.find("has no audio configuration for a mono file"), std::string::npos)
      << mono.err;
}

TEST(FixtureRender, ListsParametersWithRangeDefaultAndCurrentText) {
  // Listing needs no audio files. The --set value is applied before the list is printed, so it
  // appears as the current text while the default stays at 0 dB.
  const RunResult run = run_render({"--list-params", "--plugin", kFixture, "--set", "gain=-4.5"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<ParamRow> rows = parse_param_list(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  EXPECT_EQ(rows[0].id, std::to_string(render::param_id_from_text_id("gain")));
  EXPECT_EQ(rows[0].name, "Gain");
  EXPECT_EQ(rows[0].range, "-24 dB .. 24 dB");
  EXPECT_EQ(rows[0].default_text, "0 dB");
  EXPECT_EQ(rows[0].current, "-4.5 dB");
  EXPECT_EQ(rows[1].name, "Bypass");
  EXPECT_EQ(rows[1].range, "Off .. On");
  EXPECT_EQ(rows[1].current, "Off");
}

TEST(FixtureRender, AStateSavedWithoutRenderingCarriesTheValues) {
  TempDir dir;
  const RunResult save = run_render({"--save-state", dir.file("s.bin"), "--plugin", kFixture,
                                     "--set", "gain=-3", "--set", "bypass=On"});
  ASSERT_EQ(save.exit_code, 0) << save.err;
  // This second run gets no --set, so the values can come only from the state file. Both differ
  // from the defaults, 0 dB and Off, so an ignored state would show.
  const RunResult list =
      run_render({"--list-params", "--plugin", kFixture, "--state", dir.file("s.bin")});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  const std::vector<ParamRow> rows = parse_param_list(list.out);
  ASSERT_EQ(rows.size(), 2u) << list.out;
  EXPECT_EQ(rows[0].current, "-3 dB");
  EXPECT_EQ(rows[1].current, "On");
}

TEST(FixtureRender, ShowsProgressLinesAndASummaryWhenNotOnATerminal) {
  TempDir dir;
  write_wav(dir.file("in.wav"), test_signal(48000, 2, 0.5));
  const RunResult run = run_render({dir.file("in.wav"), dir.file("out.wav"), "--plugin", kFixture});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A carriage return would redraw a line in place, which makes sense only on a terminal; captured
  // output gets whole lines.
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_NE(run.out.find("rendering: 100%\n"), std::string::npos) << run.out;
  // 0.5 s at 48 kHz is 24000 frames, and 100 samples of latency last 100 / 48000 s = 2.083 ms,
  // printed as 2.08.
  EXPECT_NE(run.out.find("48000 Hz, stereo, 0.50 s (24000 frames)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("latency  100 samples (2.08 ms), compensated"), std::string::npos)
      << run.out;
  // The speed depends on the machine, so only its unit is checked.
  EXPECT_NE(run.out.find("x real time"), std::string::npos) << run.out;
}

TEST(FixtureRender, WritesALevelPlotAsPng) {
  TempDir dir;
  write_wav(dir.file("in.wav"), test_signal(48000, 1, 0.5));
  const RunResult run = run_render({dir.file("in.wav"), dir.file("out.wav"), "--plugin", kFixture,
                                    "--set", "gain=6", "--plot", dir.file("levels.png")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // cairo returns a surface object even when loading fails and keeps the error in its status, so
  // the status is checked before the size.
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("levels.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1200);
  EXPECT_EQ(cairo_image_surface_get_height(png), 560);
  cairo_surface_destroy(png);
}

TEST(FixtureRender, ReadsAndWritesWavFlacAndAiff) {
  struct FormatCase {
    const char* input_name;
    int input_format;
    const char* output_name;
    double tolerance;  // the coarser of the two formats' quantisation
  };
  // Each of the three containers is read once and written once. 1 / 2^23, about 1.2e-7, is one
  // step of a 24-bit sample, allowed where float input goes into FLAC, which stores integers.
  constexpr std::array kCases{
      FormatCase{"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "out.wav", 1e-6},
      FormatCase{"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "out.flac", 1.0 / (1 << 23)},
      FormatCase{"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "out.aiff", 1e-6},
  };
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(c.input_name);
    TempDir dir;
    write_audio(dir.file(c.input_name), test_signal(44100, 2, 0.2), c.input_format);
    // Only the file name tells the program which output format to write. Bypass keeps the gain out
    // of the comparison.
    const RunResult run = run_render({dir.file(c.input_name), dir.file(c.output_name), "--plugin",
                                      kFixture, "--set", "bypass=On"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The reference is the input file read back, not the generated signal, so rounding from
    // writing the input does not count against the render.
    EXPECT_LE(
        max_difference(read_audio(dir.file(c.output_name)), read_audio(dir.file(c.input_name))),
        c.tolerance);
  }
}

}  // namespace
}  // namespace render_test
