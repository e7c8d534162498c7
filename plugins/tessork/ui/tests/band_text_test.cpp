/*
 * Pins the exact wording of the band labels and hints, including signs, rounding and the en dash
 * in harmonic ranges. Strip and value labels take their edges from a Settings, while frequency
 * labels and edge hints are given edges and a pitch directly. The expected strings are compared
 * byte for byte, so even a punctuation change in the text functions has to be repeated here.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tessork/ui/band_text.h"

namespace {

using tessork::Settings;

// Stores the edges as given, even out of order, so that repairing them is left to the label code
// under test.
Settings with_edges(std::uint32_t low, std::uint32_t mid, std::uint32_t high) {
  Settings s;
  s.low = low;
  s.mid = mid;
  s.high = high;
  return s;
}

TEST(BandText, StripLabelsNameTheBandAndItsHarmonics) {
  struct Row {
    const char* name;
    std::array<std::uint32_t, 3> edges;
    std::array<const char*, 4> labels;
  };
  // An edge is the last harmonic of its band. Stored 8, 2, 3 is read as 8, 9, 10, since each edge
  // must exceed the one before; a band of one harmonic then shows a single number instead of a
  // range.
  constexpr std::array kRows = {
      Row{"default", {1, 4, 16}, {"BAND 1 · 1", "BAND 2 · 2–4", "BAND 3 · 5–16", "BAND 4 · 17+"}},
      Row{"repaired by normalisation",
          {8, 2, 3},
          {"BAND 1 · 1–8", "BAND 2 · 9", "BAND 3 · 10", "BAND 4 · 11+"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const Settings s = with_edges(row.edges[0], row.edges[1], row.edges[2]);
    for (int band = 0; band < 4; ++band) {
      EXPECT_EQ(tessork::strip_label(s, band), row.labels[static_cast<std::size_t>(band)]);
    }
  }
}

TEST(BandText, ValueLabelsCarryASignAndOneDecimal) {
  struct Row {
    int band;
    float gain;
    const char* expected;
  };
  // The ranges come from a default Settings, whose edges are 1, 4 and 16. Zero carries a plus
  // sign, and -12.34 rounds to -12.3.
  constexpr std::array kRows = {
      Row{1, 3.50852f, "2–4 · +3.5 dB"},
      Row{0, 0, "1 · +0.0 dB"},
      Row{3, -12.34f, "17+ · -12.3 dB"},
      Row{2, 24, "5–16 · +24.0 dB"},
  };
  const Settings s;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(tessork::value_label(s, row.band, row.gain), row.expected);
  }
}

TEST(BandText, FrequencyLabelsSpanEachBandOnThePitch) {
  struct Row {
    const char* name;
    tessork::Edges edges;
    float f0;
    std::array<const char*, 4> labels;
  };
  // Frequencies are the pitch times the geometric mean around each edge, rounded to whole hertz:
  // 100 * sqrt(2 * 3) = 244.9 gives 245. Band 1 starts at the pitch itself and band 4 has no upper
  // limit.
  constexpr std::array kRows = {
      Row{"no pitch: 55 Hz", {1, 4, 16}, 55, {"55–78 Hz", "78–246 Hz", "246–907 Hz", "907 Hz +"}},
      Row{"A2", {1, 4, 16}, 110, {"110–156 Hz", "156–492 Hz", "492–1814 Hz", "1814 Hz +"}},
      Row{"narrow bands", {2, 3, 4}, 100, {"100–245 Hz", "245–346 Hz", "346–447 Hz", "447 Hz +"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    for (int band = 0; band < 4; ++band) {
      EXPECT_EQ(tessork::frequency_label(row.edges, band, row.f0),
                row.labels[static_cast<std::size_t>(band)]);
    }
  }
}

TEST(BandText, EdgeHintNamesBothHarmonicsAndTheEdgeFrequency) {
  struct Row {
    std::uint32_t edge;
    float f0;
    const char* expected;
  };
  // The hint uses the same midpoint as the frequency labels: edge 8 on 110 Hz gives 110 * sqrt(8 *
  // 9) = 933.4, shown as 933. The last row shows that the frequency is not capped at 20 kHz.
  constexpr std::array kRows = {
      Row{1, 55, "Edge between harmonics 1 and 2: 78 Hz on this note. Drag to move it."},
      Row{4, 55, "Edge between harmonics 4 and 5: 246 Hz on this note. Drag to move it."},
      Row{16, 55, "Edge between harmonics 16 and 17: 907 Hz on this note. Drag to move it."},
      Row{8, 110, "Edge between harmonics 8 and 9: 933 Hz on this note. Drag to move it."},
      Row{48, 440, "Edge between harmonics 48 and 49: 21339 Hz on this note. Drag to move it."},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(tessork::edge_hint(row.edge, row.f0), row.expected);
  }
}

TEST(BandText, PlotHintEndsWithTheLiftLimit) {
  EXPECT_EQ(tessork::plot_hint(),
            "Level plus Drive (steel) against the upward (blue) and downward (pink) thresholds; "
            "bar: band gain. Lift is at most 24 dB.");
}

}  // namespace
