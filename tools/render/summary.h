#pragma once
// The closing lines of a render: format, latency, levels and speed. [main]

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

}  // namespace render
