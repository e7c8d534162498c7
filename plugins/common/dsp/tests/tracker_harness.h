// A recording PitchSink and small drivers for the tracker tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/dsp/note_follower.h"
#include "common/dsp/pitch_sink.h"
#include "common/dsp/tracker.h"

namespace dsp::test {

struct SinkCall {
  enum class Kind { Retune, Bend };
  Kind kind = Kind::Retune;
  float note = 0.0f;
  bool glide = false;
  std::uint64_t time = 0;  // the tracker's clock at the call (or a hop index, for the follower)

  bool is_retune() const { return kind == Kind::Retune; }
  std::string describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "%s(%.3f%s) at %llu", is_retune() ? "retune" : "bend",
                  static_cast<double>(note), is_retune() ? (glide ? ", glide" : ", jump") : "",
                  static_cast<unsigned long long>(time));
    return text;
  }
};

class RecordingSink final : public PitchSink {
 public:
  void retune(float note, bool glide) override {
    calls.push_back({SinkCall::Kind::Retune, note, glide, now});
  }
  void bend(float note) override { calls.push_back({SinkCall::Kind::Bend, note, false, now}); }

  std::vector<SinkCall> retunes() const {
    std::vector<SinkCall> out;
    for (const auto& c : calls) {
      if (c.is_retune()) out.push_back(c);
    }
    return out;
  }
  std::string describe() const {
    std::string out;
    for (const auto& c : calls) out += "  " + c.describe() + "\n";
    return out;
  }

  std::vector<SinkCall> calls;
  std::uint64_t now = 0;
};

class NullSink final : public PitchSink {
 public:
  void retune(float, bool) override {}
  void bend(float) override {}
};

// Feeds samples one at a time, stamping every sink call with the clock of its process call.
inline void feed(Tracker& tracker, std::span<const float> x, RecordingSink& sink) {
  for (const float v : x) {
    sink.now = tracker.clock();
    tracker.process(v, sink);
  }
}

inline void feed_silence(Tracker& tracker, std::size_t frames, RecordingSink& sink) {
  for (std::size_t i = 0; i < frames; ++i) {
    sink.now = tracker.clock();
    tracker.process(0.0f, sink);
  }
}

// `file` in the folder TESSORK_TEST_OUTPUT names (the build's test-output folder under CTest),
// which is created if needed; nothing when the variable is not set.
inline std::string test_output_path(const char* file) {
  const char* dir = std::getenv("TESSORK_TEST_OUTPUT");
  if (dir == nullptr || *dir == '\0') return {};
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return std::string(dir) + "/" + file;
}

}  // namespace dsp::test
