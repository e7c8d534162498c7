// Tessork's gain map on the demo bassline, with the bands following its MIDI notes at full
// depth. Rendering once with Band 1 at +12 dB and once at 0 dB and taking the difference of the
// two maps removes the compression (the same in both: levels are measured before the band
// gains), leaving the band gain through the crossover: a stripe at each note's fundamental
// that moves with the notes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "demo/bassline.h"
#include "midi_writer.h"
#include "render_test_support.h"

namespace render_test {
namespace {

const std::string kTessork = CONTRACT_PLUGIN;

// Band 1 ends at the edge √2·f0 between harmonics 1 and 2; its two Linkwitz–Riley outputs are
// in phase, |low| = 1 / (1 + r⁴) and |high| = r⁴ / (1 + r⁴) with r = f / edge. So harmonic h
// gains 4·|low| + |high| in amplitude from +12 dB on band 1: +10.6 dB at h = 1, +4.1 at 2,
// +1.1 at 3, +0.4 at 4.
double band1_lift_db(int harmonic) {
  const double r4 = std::pow(harmonic / std::sqrt(2.0), 4);
  return 20 * std::log10((4 + r4) / (1 + r4));
}

TEST(TessorkGainMap, BandOneLiftFollowsEachNotesFundamental) {
  TempDir dir;
  const Audio input{demo::kSampleRate, 1, demo::synthesize(demo::score())};
  write_wav(dir.file("bass.wav"), input);
  write_bytes(dir.file("bass.mid"),
              render::write_midi(demo::kTicksPerQuarter, demo::kMicrosPerQuarter,
                                 demo::midi_notes(demo::score())));
  std::array<render::GainMap, 2> maps;
  for (size_t i = 0; i < maps.size(); ++i) {
    const RunResult run =
        run_render({dir.file("bass.wav"), dir.file("out.wav"), "--plugin", kTessork, "--set",
                    "source=MIDI", "--midi", dir.file("bass.mid"), "--set", "depth=100", "--set",
                    i == 0 ? "gain-1=0" : "gain-1=12"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    maps[i] = gain_map_of(input, read_audio(dir.file("out.wav")));
  }

  struct Note {
    const char* name;
    double seconds;  // within the note, past its attack
    double f0;
  };
  // A1's second harmonic and A2's fundamental are both 110 Hz: the same cell is lifted by
  // 4.1 dB under one note and 10.6 dB under the other.
  constexpr std::array kNotes{
      Note{"E1", 0.27, 41.20}, Note{"C2 after the slide", 2.30, 65.41},
      Note{"A1", 3.27, 55.00}, Note{"A2", 3.77, 110.00},
      Note{"D1", 4.77, 36.71},
  };
  // The crossover's all-pass stages and the measured bins' spread: within about 1 dB.
  constexpr double kToleranceDb = 1.2;
  for (const Note& note : kNotes) {
    for (int harmonic = 1; harmonic <= 4; ++harmonic) {
      SCOPED_TRACE(std::string(note.name) + ", harmonic " + std::to_string(harmonic));
      const size_t column = maps[0].column_at(note.seconds);
      const size_t row = maps[0].row_of(note.f0 * harmonic);
      const double lift = maps[1].at(column, row) - maps[0].at(column, row);
      EXPECT_NEAR(lift, band1_lift_db(harmonic), kToleranceDb);
    }
  }
}

}  // namespace
}  // namespace render_test
