// A held note after one second of silence through a fresh engine, and the compact summary by
// which such a render is compared with one recorded from an earlier build.
//
// The note is a plain saw from −0.5 to 0.5 (−6 dBFS), starting at −0.5: made with nothing but
// IEEE arithmetic and floor, so its samples have the same bits on every system and C library.
// The summary covers 30 windows of 100 ms from the frame where the note leaves the delay; per
// window a 64-bit FNV-1a hash of the samples' bits, which tells equal from not, and the sum of
// the samples times a fixed ±1 sequence, whose difference between two renders is close to
// normal with the root-sum-square of their difference as its deviation, and exactly 0 for equal
// renders. That is 16 bytes a window instead of 19 200. [any thread]
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tessork/core/settings.h"
#include "tessork/core/telemetry.h"

namespace tessork::test {

struct OnsetCase {
  const char* name;
  double hz;
  Source source;
  std::uint8_t note;   // of the Note source: the saw's own
  float depth;         // %
  double max_rise_db;  // how far the first 100 ms may peak above the note from 0.5 s on
  // The smoothed levels of this build and the recorded one stay a rounding step apart (see
  // engine_onset_test.cpp), so the renders differ in the last bit of some samples for good.
  bool rounding_apart;
};

// Every case at default settings but for the source, its note and the depth. What a deep
// setting lets through is the downward cut's own attack, as in any compressor with an attack
// time.
inline constexpr std::array<OnsetCase, 12> kOnsetCases = {{
    {"55 Hz Audio depth 50", 55.0, Source::Audio, 33, 50.0f, 2.0, false},
    {"55 Hz Note depth 50", 55.0, Source::Note, 33, 50.0f, 2.0, false},
    {"110 Hz Audio depth 50", 110.0, Source::Audio, 45, 50.0f, 2.0, false},
    {"110 Hz Note depth 50", 110.0, Source::Note, 45, 50.0f, 2.0, false},
    {"220 Hz Audio depth 50", 220.0, Source::Audio, 57, 50.0f, 2.0, true},
    {"220 Hz Note depth 50", 220.0, Source::Note, 57, 50.0f, 2.0, false},
    {"55 Hz Audio depth 100", 55.0, Source::Audio, 33, 100.0f, 5.0, false},
    {"55 Hz Note depth 100", 55.0, Source::Note, 33, 100.0f, 5.0, false},
    {"110 Hz Audio depth 100", 110.0, Source::Audio, 45, 100.0f, 5.0, false},
    {"110 Hz Note depth 100", 110.0, Source::Note, 45, 100.0f, 5.0, false},
    {"220 Hz Audio depth 100", 220.0, Source::Audio, 57, 100.0f, 5.0, true},
    {"220 Hz Note depth 100", 220.0, Source::Note, 57, 100.0f, 5.0, false},
}};

inline constexpr double kOnsetSampleRate = 48000.0;
inline constexpr std::size_t kSilenceFrames = 48000;
inline constexpr std::size_t kNoteFrames = 48000 * 31 / 10;
inline constexpr std::size_t kSummaryWindowFrames = 4800;
inline constexpr std::size_t kSummaryWindows = 30;

struct OnsetRender {
  std::vector<float> left, right;  // right empty for mono
  std::vector<Telemetry> telemetry;
  std::size_t onset = 0;  // the output frame where the note arrives: silence plus the latency
};

Settings onset_settings(const OnsetCase& c);
// The input of every case: silence, then the saw.
std::vector<float> onset_input(const OnsetCase& c);
// Stereo carries the saw on both channels. With `telemetry`, a snapshot every sample rate ÷ 30
// frames.
OnsetRender render_onset(const OnsetCase& c, std::uint32_t channels = 1, bool telemetry = false);

struct WindowSummary {
  std::uint64_t hash;
  double projection;
};
using RenderSummary = std::array<WindowSummary, kSummaryWindows>;

// The windows from `onset` on; `out` must hold them all.
RenderSummary summarize(std::span<const float> out, std::size_t onset);

}  // namespace tessork::test
