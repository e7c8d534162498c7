// The complete, plain-value setting of one engine. Built afresh from the host's parameters every
// block and every editor frame, copied by value between threads, never persisted by itself.
// [any thread; each thread works on its own copy]
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/dsp/pitch.h"
#include "common/dsp/status.h"

namespace tessork {

using dsp::Source;

// Band edges as harmonic numbers after normalisation: l < m < h, so no band is ever empty.
struct Edges {
  std::uint32_t l, m, h;
  constexpr friend bool operator==(const Edges&, const Edges&) = default;
};

struct Settings {
  std::array<float, 4> gains = {0.0f, 0.0f, 0.0f, 0.0f};  // dB per band, band 1 first
  std::uint32_t low = 1;                                  // last harmonic of band 1
  std::uint32_t mid = 4;                                  // last harmonic of band 2
  std::uint32_t high = 16;  // last harmonic of band 3; band 4 holds the rest
  float depth = 50.0f;      // %
  float time = 100.0f;      // % of every attack and release time
  float upward = 100.0f;    // %
  float downward = 100.0f;  // %
  float drive = 0.0f;       // dB added to every measured level
  float smooth = 10.0f;     // ms glide for pitch changes that glide
  float gate = -42.0f;      // dB
  float output = 0.0f;      // dB trim of the processed path
  Source source = Source::Audio;
  dsp::Pitch pitch{};
  bool snap = false;    // round the followed pitch to whole semitones
  bool bypass = false;  // crossfade to the delayed dry signal

  // Pitch check, then finiteness, then ranges; the first failing group names the message.
  dsp::Status validate() const;
  Edges edges() const;
  // Harmonic range of band 0..3: "1", "2–4", "17+" (en dash).
  std::string band_label(int band) const;
};

static_assert(std::is_trivially_copyable_v<Settings>, "Settings cross threads by value");

}  // namespace tessork
