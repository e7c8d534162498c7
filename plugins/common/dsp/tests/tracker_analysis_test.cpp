// Tracker::analyse on synthesized material: the accuracy table (sines, sawtooths and a
// harmonic-rich bass at 44.1, 48 and 96 kHz), and the pinned cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "common/dsp/tests/tracker_harness.h"
#include "common/dsp/tracker.h"

namespace dsp {
namespace {

using test::Wave;

// Builds a tracker at `fs`, feeds 0.15 s of the tone (the window then holds 83 … 150 ms of it)
// and analyses the window.
Analysis analyse_tone(float fs, Wave wave, double hz, double amplitude = 0.5, Pitch pitch = Pitch{},
                      float gate_db = -42.0f) {
  Tracker tracker(fs);
  tracker.configure(gate_db, Source::Audio, pitch, false);
  test::NullSink sink;
  const auto x = test::tone(wave, hz, fs, static_cast<std::size_t>(0.15 * fs), amplitude);
  for (const float v : x) tracker.process(v, sink);
  return tracker.analyse();
}

std::string describe(const Analysis& a) {
  if (a.is_silent()) return "Silent";
  if (a.is_unsure()) return "Unsure";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(a.pitch));
  return text;
}

// The frequencies of the table: below the range, 30 Hz to 480 Hz in semitones, and above.
std::vector<double> table_frequencies() {
  std::vector<double> out = {25.0, 27.0, 29.0, 29.5};
  for (int k = 0; k <= 48; ++k) out.push_back(30.0 * std::exp2(k / 12.0));
  for (const double hz : {500.0, 510.0, 520.0, 540.0, 560.0, 600.0, 700.0}) out.push_back(hz);
  return out;
}

TEST(TrackerAnalysis, AccuracyTable) {
  const std::vector<float> rates = {44100.0f, 48000.0f, 96000.0f};
  const std::vector<Wave> waves = {Wave::Sine, Wave::Saw, Wave::Bass, Wave::HollowBass};
  const auto frequencies = table_frequencies();

  std::string table = "hz       true-note";
  for (const float fs : rates) {
    for (const Wave w : waves) {
      char head[32];
      std::snprintf(head, sizeof head, " | %-17s",
                    (std::string(test::wave_name(w)) + "@" +
                     std::to_string(static_cast<int>(fs / 100) / 10.0).substr(0, 4) + "k")
                        .c_str());
      table += head;
    }
  }
  table += "\n";
  double worst_error = 0.0, worst_low = 0.0;
  for (const double hz : frequencies) {
    const double truth = test::note_of_hz(hz);
    char row[64];
    std::snprintf(row, sizeof row, "%-8.2f %-9.3f", hz, truth);
    table += row;
    for (const float fs : rates) {
      // Where a period is found: lags τmin − 1 … T after the refinement, that is from
      // r / T up to r / (τmin − 1); the table asserts sines and saws on 30 … 520 Hz.
      for (const Wave w : waves) {
        SCOPED_TRACE(std::string(test::wave_name(w)) + " " + std::to_string(hz) + " Hz at " +
                     std::to_string(fs));
        const Analysis a = analyse_tone(fs, w, hz);
        std::string cell = describe(a);
        if (a.is_detected()) {
          char err[24];
          std::snprintf(err, sizeof err, " (%+.3f)", static_cast<double>(a.pitch) - truth);
          cell += err;
          ASSERT_TRUE(std::isfinite(a.pitch));
        }
        char padded[40];
        std::snprintf(padded, sizeof padded, " | %-17s", cell.c_str());
        table += padded;
        // Sines and saws: Detected wherever a period is found (30 … 520 Hz), within
        // 0.05 semitone up to 440 Hz. Above, the parabola through d' at lags of 11 to 14
        // decimated samples is biased sharp by up to about 0.065 semitone (the detector's own
        // figure: 440 Hz reads 440.5 Hz); that is the algorithm as defined, not bent here.
        const bool in_range = hz >= 30.0 && hz <= 520.0;
        if ((w == Wave::Sine || w == Wave::Saw) && in_range) {
          ASSERT_TRUE(a.is_detected()) << describe(a);
          EXPECT_NEAR(a.pitch, truth, hz <= 440.0 ? 0.05 : 0.07);
          worst_error = std::max(worst_error, std::fabs(a.pitch - truth));
          if (hz <= 440.0) worst_low = std::max(worst_low, std::fabs(a.pitch - truth));
        }
        // The basses: always Detected in range; the harmonic-rich bass on the right note
        // (the hollow one may err by an octave: the table shows where).
        if (w == Wave::Bass && in_range) {
          ASSERT_TRUE(a.is_detected()) << describe(a);
          EXPECT_NEAR(a.pitch, truth, 0.07);
        }
        if (hz < 26.0 && w != Wave::HollowBass) {
          EXPECT_TRUE(a.is_unsure()) << describe(a);  // 25 Hz: period past the longest lag
        }
      }
    }
    table += "\n";
  }
  std::printf("%s\nworst sine/saw error: %.4f semitone on 30 … 440 Hz, %.4f on 30 … 520 Hz\n",
              table.c_str(), worst_low, worst_error);
  const std::string path = test::test_output_path("tracker_accuracy.txt");
  if (!path.empty()) std::ofstream(path) << table;
}

TEST(TrackerAnalysis, A440HzSineIs69Point02AndKeyLockGives69) {
  const Analysis a = analyse_tone(48000.0f, Wave::Sine, 440.0);
  ASSERT_TRUE(a.is_detected());
  EXPECT_NEAR(a.pitch, 69.02f, 0.005f);  // detected 440.5 Hz
  const Analysis locked =
      analyse_tone(48000.0f, Wave::Sine, 440.0, 0.5, Pitch{false, Scale::Major, 29});
  ASSERT_TRUE(locked.is_detected());
  EXPECT_EQ(locked.pitch, 69.0f);
}

TEST(TrackerAnalysis, SinesOf55And110HzAreWithinAThousandthOf33And45) {
  const Analysis a55 = analyse_tone(48000.0f, Wave::Sine, 55.0);
  const Analysis a110 = analyse_tone(48000.0f, Wave::Sine, 110.0);
  ASSERT_TRUE(a55.is_detected());
  ASSERT_TRUE(a110.is_detected());
  EXPECT_NEAR(a55.pitch, 33.0f, 0.001f);
  EXPECT_NEAR(a110.pitch, 45.0f, 0.001f);
}

TEST(TrackerAnalysis, QuieterThanTheGateIsSilentHoweverPeriodic) {
  // Gate −42 dB: the check is at −48 dB on the mean square. A sine's mean square is A²/2.
  const double at_check = std::pow(10.0, -48.0 / 20.0);  // t
  EXPECT_TRUE(
      analyse_tone(48000.0f, Wave::Sine, 220.0, at_check * std::sqrt(2.0) * 0.9).is_silent());
  EXPECT_TRUE(
      analyse_tone(48000.0f, Wave::Sine, 220.0, at_check * std::sqrt(2.0) * 1.1).is_detected());
  // A sine at −30 dB is silent for a gate at −20 dB (check at −26 dB).
  EXPECT_TRUE(analyse_tone(48000.0f, Wave::Sine, 220.0, 0.0316, Pitch{}, -20.0f).is_silent());
}

TEST(TrackerAnalysis, ZerosAreSilent) {
  Tracker tracker(48000.0f);
  EXPECT_TRUE(tracker.analyse().is_silent());
  test::NullSink sink;
  for (int i = 0; i < 10000; ++i) tracker.process(0.0f, sink);
  EXPECT_TRUE(tracker.analyse().is_silent());
}

TEST(TrackerAnalysis, WhiteNoiseAboveTheGateIsUnsure) {
  for (const float fs : {44100.0f, 48000.0f, 96000.0f}) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      Tracker tracker(fs);
      test::NullSink sink;
      const auto x = test::noise(seed, static_cast<std::size_t>(0.5 * fs), 0.5);
      int unsure = 0, hops = 0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        tracker.process(x[i], sink);
        if (i > static_cast<std::size_t>(0.1 * fs) && i % 1000 == 0) {
          ++hops;
          const Analysis a = tracker.analyse();
          EXPECT_TRUE(a.is_unsure()) << "seed " << seed << " at " << i << ": " << describe(a);
          unsure += a.is_unsure();
        }
      }
      EXPECT_EQ(unsure, hops);
    }
  }
}

TEST(TrackerAnalysis, A25HzSineIsUnsureAndA520HzSineIsFound) {
  EXPECT_TRUE(analyse_tone(48000.0f, Wave::Sine, 25.0).is_unsure());
  const Analysis a = analyse_tone(48000.0f, Wave::Sine, 520.0);
  ASSERT_TRUE(a.is_detected());
  EXPECT_NEAR(a.pitch, test::note_of_hz(520.5), 0.01);
}

TEST(TrackerAnalysis, KeyLockGivesWholeNotesOfTheScale) {
  for (const double hz : {41.2, 55.0, 61.0, 98.0, 150.0, 233.0}) {
    for (const Scale scale : {Scale::Minor, Scale::Major, Scale::RootOnly}) {
      const Analysis a = analyse_tone(48000.0f, Wave::Saw, hz, 0.5, Pitch{false, scale, 33});
      ASSERT_TRUE(a.is_detected());
      EXPECT_EQ(a.pitch, std::round(a.pitch));
      const int interval = ((static_cast<int>(a.pitch) - 33) % 12 + 12) % 12;
      EXPECT_TRUE(scale.allows(interval)) << a.pitch;
      const Analysis free = analyse_tone(48000.0f, Wave::Saw, hz);
      ASSERT_TRUE(free.is_detected());
      EXPECT_EQ(a.pitch, scale.snap(free.pitch, 33)) << hz;
    }
  }
}

}  // namespace
}  // namespace dsp
