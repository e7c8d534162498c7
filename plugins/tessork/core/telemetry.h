// What the editor shows of the engine, 30 times a second: a plain record copied by value through
// a lock-free queue. [any thread]
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace tessork {

struct Telemetry {
  float band_pitch = 0.0f;        // Hz; 0 until a pitch has been known
  std::array<float, 3> edges{};   // crossover frequencies f1, f2, f3 in Hz
  std::array<float, 4> levels{};  // smoothed band levels in dB, drive included
  std::array<float, 4> gains{};   // gain law output in dB, before band gain and depth
  std::uint32_t latency = 0;      // samples
  float sample_rate = 0.0f;       // Hz
  bool note_present = false;      // whether `note` is meaningful
  std::uint8_t note = 0;          // MIDI note of the band pitch
};

static_assert(std::is_trivially_copyable_v<Telemetry>);

}  // namespace tessork
