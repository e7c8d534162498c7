// The result of one analysis of the tracker's window (Tracker::analyse).
#pragma once

#include <cstdint>

namespace dsp {

struct Analysis {
  enum class Kind : std::uint8_t {
    Detected,  // a pitch: fractional MIDI note, a whole note when key lock is on
    Unsure,    // loud enough, but no reliable period
    Silent,    // the start of the window is quieter than the gate allows (gate − 6 dB)
  };
  Kind kind = Kind::Silent;
  float pitch = 0.0f;  // meaningful for Detected only

  static constexpr Analysis detected(float p) { return {Kind::Detected, p}; }
  static constexpr Analysis unsure() { return {Kind::Unsure, 0.0f}; }
  static constexpr Analysis silent() { return {Kind::Silent, 0.0f}; }

  constexpr bool is_detected() const { return kind == Kind::Detected; }
  constexpr bool is_unsure() const { return kind == Kind::Unsure; }
  constexpr bool is_silent() const { return kind == Kind::Silent; }
};

}  // namespace dsp
