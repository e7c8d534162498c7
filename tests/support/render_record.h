// A render kept in a file, so that two builds (Linux natively, Windows under Wine) can compare
// their output for the same input: the input and each take's output, float samples in the order
// they were made, little-endian on both systems. [any]
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "tests/support/tessork_session.h"

namespace tessork_test {

inline constexpr const char* kRenderRecordName = "same-sound-render.bin";

// The seeded bassline the same-sound tests play: four notes, held, sliding and decaying, with
// rests between them.
inline constexpr double kBasslineRate = 48000.0;
inline constexpr double kBasslineSeconds = 2.0;
const std::vector<dsp::test::BassNote>& bassline_score();
// The line on the left, -0.7 times it on the right.
Signal bassline_input();
// Its notes, in time order.
std::vector<dsp::test::NoteEvent> bassline_notes();

// Each take follows the pitch another way, so the detector, the MIDI path and the fixed note all
// run, with settings (CLAP values) that drive every band; `notes`: the score's notes are played.
struct Take {
  const char* name;
  std::vector<std::pair<const char*, double>> settings;
  bool notes;
};
const std::vector<Take>& same_sound_takes();
// A take through a fresh Tessork.clap at kBasslineRate, in blocks cycling through `sizes`.
Signal render_clap_take(const Take& take, const Signal& input,
                        const std::vector<std::uint32_t>& sizes);

struct RenderRecord {
  Signal input;
  std::vector<Signal> outputs;  // one per take, each shaped like the input
};

// "" when written.
std::string write_render_record(const std::string& path, const RenderRecord& record);

struct ReadRecord {
  RenderRecord value;
  std::string error;  // "" when read
};
ReadRecord read_render_record(const std::string& path);

struct Difference {
  std::size_t samples = 0;  // that differ in any bit; a shape mismatch counts every sample
  double largest = 0.0;     // absolute
  std::size_t first_channel = 0;
  std::size_t first_frame = 0;
};
Difference compare(const Signal& a, const Signal& b);

}  // namespace tessork_test
