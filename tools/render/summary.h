#pragma once
// The closing lines of a render: format, latency, levels and speed. [any]

#include <cstddef>
#include <cstdint>
#include <string>

namespace render {

struct RenderSummary {
  std::string plugin_name;
  std::string input_path;
  std::string output_path;
  int sample_rate = 0;
  uint32_t channels = 0;
  uint64_t frames = 0;
  uint32_t latency = 0;
  bool latency_compensated = true;
  double input_peak = 0, input_rms = 0;  // linear
  double output_peak = 0, output_rms = 0;
  double wall_seconds = 0;
};

std::string format_summary(const RenderSummary& s);

// The closing lines of a batch: how many files, how much audio, how fast over all workers.
struct BatchSummary {
  size_t files = 0;
  size_t failed = 0;
  double audio_seconds = 0;  // of the files rendered
  double wall_seconds = 0;
  uint32_t workers = 0;
};

std::string format_batch_summary(const BatchSummary& s);

}  // namespace render
