#pragma once
// Helpers for tests that run the real tessork-render executable on generated files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gain_map.h"

namespace render_test {

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Names of everything in the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

struct Audio {
  int sample_rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  size_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// Deterministic noise plus a sine, below full scale.
Audio test_signal(int sample_rate, int channels, double seconds, uint32_t seed = 1);
Audio silence(int sample_rate, int channels, double seconds);

// Any libsndfile format: `format` is e.g. SF_FORMAT_WAV | SF_FORMAT_FLOAT.
void write_audio(const std::string& path, const Audio& audio, int format);
void write_wav(const std::string& path, const Audio& audio);
Audio read_audio(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The gain map of two aligned files, measured as --plot measures it.
render::GainMap gain_map_of(const Audio& input, const Audio& output);

// max |a - b| over the common samples; infinity when the shapes differ.
double max_difference(const Audio& a, const Audio& b);

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs tessork-render with these arguments (no shell), capturing stdout and stderr.
RunResult run_render(const std::vector<std::string>& args);

// The same in two steps, for a test that signals the process while it runs.
struct StartedRender {
  int pid = -1;
  std::string out_path;
  std::string err_path;
};
StartedRender start_render(const std::vector<std::string>& args);
RunResult finish_render(const StartedRender& started);

// The latency in samples that a render's summary reports, or -1.
long reported_latency(const std::string& summary);

struct ParamRow {
  std::string id, name, range, default_text, current;
};
// The rows of a --list-params listing.
std::vector<ParamRow> parse_param_list(const std::string& listing);

}  // namespace render_test
