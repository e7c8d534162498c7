// A render kept in a file, so that two builds (Linux natively, Windows under Wine) can compare
// their output for the same input: the input and each take's output, float samples in the order
// they were made, little-endian on both systems. [any]
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/tessork_session.h"

namespace tessork_test {

inline constexpr const char* kRenderRecordName = "same-sound-render.bin";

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
