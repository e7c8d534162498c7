// What the whole-plug-in fuzzers share as hosts: how much one input may ask for, the sample rates
// and largest blocks they set up, and how a broken expectation ends the run: its message, then
// abort, which libFuzzer keeps as a crash with the input that caused it. [any]
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tessork_fuzz {

// Bounds every input well inside -timeout=5, even with the plug-in under ASan.
inline constexpr std::size_t kMaxActions = 64;
inline constexpr std::uint64_t kMaxFrames = 200000;
inline constexpr std::uint32_t kMaxBlocksPerAction = 16;

// Below 8 kHz the plug-in refuses to run.
inline constexpr double kRates[] = {8000,   22050,     44100, 48000,     96000,  192000,
                                    768000, 12345.678, 4000,  1234.5678, 7999.99};
inline constexpr double kLowestRate = 8000;
inline constexpr std::uint32_t kMaxBlock[] = {1, 16, 64, 256, 512, 1024, 4096};

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

inline void require(bool ok, const char* what) {
  if (!ok) fail(what);
}

inline void require_clean(const std::vector<std::string>& errors, const char* where) {
  if (errors.empty()) return;
  std::string text = where;
  for (const auto& e : errors) text += "\n  " + e;
  fail(text);
}

}  // namespace tessork_fuzz
