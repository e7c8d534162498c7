#pragma once
// Render progress: a bar redrawn in place on a terminal, or a plain line at every quarter when
// the output is a file or a pipe, so logs stay readable. [main]

#include <cstdint>
#include <cstdio>

namespace render {

class Progress {
 public:
  Progress(std::FILE* out, bool terminal, uint64_t total_frames);

  void update(uint64_t done_frames);
  void finish();
  // Blanks a bar drawn in place so other lines can be printed; the next update redraws it.
  void clear_line();

 private:
  void draw(int percent);

  std::FILE* out_;
  bool terminal_;
  uint64_t total_;
  int shown_percent_ = -1;
};

}  // namespace render
