/*
 * Turns a frame count into a whole percentage and prints when that figure moves on. update decides
 * whether to print; draw prints and records the value in shown_percent_, which prevents repeats. A
 * value of -1 there means nothing is shown.
 */
#include "progress.h"

#include <algorithm>
#include <string>

namespace render {
namespace {

constexpr int kBarWidth = 40;
constexpr int kPlainStepPercent = 25;

}  // namespace

// The total is raised to at least 1 because update divides by it.
Progress::Progress(std::FILE* out, bool terminal, uint64_t total_frames)
    : out_(out), terminal_(terminal), total_(std::max<uint64_t>(total_frames, 1)) {}

void Progress::update(uint64_t done_frames) {
  const int percent = static_cast<int>(std::min<uint64_t>(done_frames, total_) * 100 / total_);
  if (terminal_) {
    if (percent != shown_percent_) draw(percent);
    return;
  }
  // Integer division rounds down to a quarter: 60 / 25 * 25 is 50. Comparing against at least 0
  // suppresses a 0% line.
  const int step = percent / kPlainStepPercent * kPlainStepPercent;
  if (step > std::max(shown_percent_, 0)) draw(step);
}

void Progress::finish() {
  update(total_);
  if (terminal_) std::fputc('\n', out_);
  std::fflush(out_);
}

void Progress::clear_line() {
  if (!terminal_ || shown_percent_ < 0) return;
  // The drawn bar is 57 characters wide, so 60 blanks cover it.
  std::fprintf(out_, "\r%*s\r", kBarWidth + 20, "");
  shown_percent_ = -1;
}

void Progress::draw(int percent) {
  shown_percent_ = percent;
  if (terminal_) {
    const int filled = percent * kBarWidth / 100;
    const std::string bar = std::string(static_cast<size_t>(filled), '#') +
                            std::string(static_cast<size_t>(kBarWidth - filled), '.');
    std::fprintf(out_, "\rrendering [%s] %3d%%", bar.c_str(), percent);
  } else {
    std::fprintf(out_, "rendering: %d%%\n", percent);
  }
  std::fflush(out_);
}

}  // namespace render
