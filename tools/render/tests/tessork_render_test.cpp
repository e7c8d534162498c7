// Tessork itself through tessork-render: every parameter from its text form, and each pitch
// source rendering cleanly. The host contract tests run beside these.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "midi_bytes.h"
#include "param_table.h"
#include "render_test_support.h"

namespace render_test {
namespace {

// Drives the plugin named by the CONTRACT_PLUGIN macro through run_render and judges it by what
// comes back: an exit code, printed text or a WAV file. One test sets parameters in the same run
// that lists them, then compares the parsed listing with its table. The other renders one short
// signal once per pitch source and inspects the samples read back.
const std::string kTessork = CONTRACT_PLUGIN;

TEST(TessorkRender, EveryParameterIsSetFromItsTextForm) {
  struct Case {
    const char* id;
    const char* name;
    const char* text;
    // Expected read-back, which can differ from the input: depth is set as "75" but listed as "75
    // %".
    const char* shown;
  };
  // Float values sit on exact binary fractions of their ranges, so the text read back is exact.
  constexpr std::array kCases{
      Case{"source", "Pitch source", "MIDI", "MIDI"},
      Case{"note", "Note", "C5", "C5"},
      Case{"scale", "Key lock", "Major", "Major"},
      Case{"bends", "Follow bends", "On", "On"},
      Case{"depth", "Depth", "75", "75 %"},
      Case{"time", "Time", "505", "505 %"},
      Case{"upward", "Upward", "25", "25 %"},
      Case{"downward", "Downward", "62.5", "62.5 %"},
      Case{"drive", "Drive", "6", "6 dB"},
      Case{"gain-1", "Band 1 gain", "-3", "-3 dB"},
      Case{"gain-2", "Band 2 gain", "3", "3 dB"},
      Case{"gain-3", "Band 3 gain", "-12", "-12 dB"},
      Case{"gain-4", "Band 4 gain", "12", "12 dB"},
      Case{"smooth", "Smooth", "25", "25 ms"},
      Case{"gate", "Gate", "-50", "-50 dB"},
      Case{"output", "Output", "-6", "-6 dB"},
      Case{"low", "Low edge", "2", "2"},
      Case{"mid", "Mid edge", "6", "6"},
      Case{"high", "High edge", "24", "24"},
      Case{"snap", "Snap to semitone", "On", "On"},
      Case{"bypass", "Bypass", "On", "On"},
  };
  std::vector<std::string> args{"--list-params", "--plugin", kTessork};
  for (const Case& c : kCases) {
    args.push_back("--set");
    args.push_back(std::string(c.id) + "=" + c.text);
  }
  const RunResult run = run_render(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<ParamRow> rows = parse_param_list(run.out);
  // Must stop the test on a mismatch, because the loop below indexes rows by position in kCases.
  // It also makes a parameter added to the plugin fail here until it has a case.
  ASSERT_EQ(rows.size(), kCases.size()) << run.out;
  for (size_t i = 0; i < kCases.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.id);
    // Rows are matched by index, so kCases has to keep the plugin's listing order.
    EXPECT_EQ(rows[i].name, c.name);
    EXPECT_EQ(rows[i].id, std::to_string(render::param_id_from_text_id(c.id)));
    EXPECT_EQ(rows[i].current, c.shown);
  }
}

TEST(TessorkRender, EachPitchSourceRendersFiniteAudio) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
  };
  TempDir dir;
  write_wav(dir.file("in.wav"), test_signal(48000, 2, 0.5));
  // Only the MIDI case passes this file to the renderer.
  write_bytes(dir.file("song.mid"), two_tempo_song());
  const std::array kCases{
      Case{"audio", {"--set", "source=Audio"}},
      Case{"midi", {"--set", "source=MIDI", "--midi", dir.file("song.mid")}},
      Case{"note", {"--set", "source=Note", "--set", "note=A2"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // All cases write the same out.wav, so each result is read back before the next run replaces
    // it.
    std::vector<std::string> args{dir.file("in.wav"), dir.file("out.wav"), "--plugin", kTessork};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult run = run_render(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Audio out = read_audio(dir.file("out.wav"));
    // 0.5 s at 48000 Hz is 24000 frames. Stopping here on a mismatch also keeps an empty result
    // from passing all_of trivially and from making max_element return an end iterator that is
    // then dereferenced.
    ASSERT_EQ(out.frames(), 24000u);
    EXPECT_TRUE(std::all_of(out.samples.begin(), out.samples.end(),
                            [](float x) { return std::isfinite(x); }));
    // Silence is finite too, so the output must also contain a positive sample above 0.01.
    EXPECT_GT(*std::max_element(out.samples.begin(), out.samples.end()), 0.01f);
  }
}

}  // namespace
}  // namespace render_test
