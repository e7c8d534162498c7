#pragma once
// Audio files through libsndfile: any format it reads (WAV, FLAC, AIFF, ...) in, and WAV or
// AIFF (32-bit float) or FLAC (24-bit) out, chosen by the output's extension. Samples move as
// interleaved floats. Output goes to a temporary file until commit. [main or render thread,
// one at a time]

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "file_io.h"
#include "result.h"

namespace render {

struct AudioFormat {
  int sample_rate = 0;
  uint32_t channels = 0;
  uint64_t frames = 0;
};

class AudioReader {
 public:
  // Fails on missing, unreadable or unsupported files and on more than two channels.
  static Result<AudioReader> open(const std::string& path);

  const AudioFormat& format() const { return format_; }
  // Reads up to `frames` interleaved frames; returns how many it read, 0 at the end.
  size_t read(float* interleaved, size_t frames);

 private:
  struct Close {
    void operator()(SNDFILE* file) const { sf_close(file); }
  };
  std::unique_ptr<SNDFILE, Close> file_;
  AudioFormat format_;
};

class AudioWriter {
 public:
  // Fails at once when the path cannot be written or its extension names no known format.
  static Result<AudioWriter> create(const std::string& path, int sample_rate, uint32_t channels,
                                    Existing existing = Existing::Replace);

  Status write(const float* interleaved, size_t frames);
  // Finishes the file and renames it onto the target path.
  Status commit();

 private:
  AudioWriter(TempFile temp, SNDFILE* file) : temp_(std::move(temp)), file_(file) {}
  struct Close {
    void operator()(SNDFILE* file) const { sf_close(file); }
  };
  TempFile temp_;
  std::unique_ptr<SNDFILE, Close> file_;
};

}  // namespace render
