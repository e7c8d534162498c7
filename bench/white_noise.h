// The workload every suite and the peer compressors are measured on: white noise at ±0.7.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

namespace bench {

inline std::vector<float> white_noise(std::size_t frames, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-0.7f, 0.7f);
  std::vector<float> out(frames);
  for (auto& v : out) v = dist(rng);
  return out;
}

}  // namespace bench
