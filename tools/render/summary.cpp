/*
 * Formats the figures of a finished run as indented text, for one file or a batch. Both formatters
 * derive the speed as audio time over wall time and leave printing to the caller.
 */
#include "summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level_meter.h"

namespace render {
namespace {

std::string dbfs(double linear) {
  const double db = amplitude_db(linear);
  // A level that is not finite prints as text, padded to the width of the %6.1f form so the
  // columns stay aligned.
  if (!std::isfinite(db)) return "  -inf dBFS";
  char text[32];
  std::snprintf(text, sizeof text, "%6.1f dBFS", db);
  return text;
}

}  // namespace

std::string format_summary(const RenderSummary& s) {
  const double seconds = static_cast<double>(s.frames) / s.sample_rate;
  // A render too quick for the clock still reports a finite multiple.
  const double speed = seconds / std::max(s.wall_seconds, 1e-6);
  char text[512];
  // Each dbfs temporary lives until this call ends, so its c_str stays valid. The latency is
  // worked out in floating point: 480 samples at 48000 Hz give 10.00 ms.
  std::snprintf(text, sizeof text,
                "  format   %d Hz, %s, %.2f s (%llu frames)\n"
                "  latency  %u samples (%.2f ms), %s\n"
                "  input    peak %s   RMS %s\n"
                "  output   peak %s   RMS %s\n"
                "  speed    %.1fx real time (%.2f s)\n",
                s.sample_rate, s.channels == 1 ? "mono" : "stereo", seconds,
                static_cast<unsigned long long>(s.frames), s.latency,
                1000.0 * s.latency / s.sample_rate,
                s.latency_compensated ? "compensated" : "not compensated",
                dbfs(s.input_peak).c_str(), dbfs(s.input_rms).c_str(), dbfs(s.output_peak).c_str(),
                dbfs(s.output_rms).c_str(), speed, s.wall_seconds);
  // The name and paths are joined outside the fixed buffer, so a long path is not cut short.
  return s.plugin_name + ": " + s.input_path + " -> " + s.output_path + "\n" + text;
}

std::string format_batch_summary(const BatchSummary& s) {
  // 600 s of audio in 10 s gives 60.0x; the floor prevents a division by zero.
  const double speed = s.audio_seconds / std::max(s.wall_seconds, 1e-6);
  char text[512];
  std::snprintf(text, sizeof text,
                "batch: %zu files, %zu rendered, %zu failed\n"
                "  audio    %.2f s rendered in %.2f s by %u worker%s\n"
                "  speed    %.1fx real time\n",
                s.files, s.files - s.failed, s.failed, s.audio_seconds, s.wall_seconds, s.workers,
                s.workers == 1 ? "" : "s", speed);
  return text;
}

}  // namespace render
