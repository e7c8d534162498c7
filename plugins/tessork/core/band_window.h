// Mean energy of a band over its last S frames, S being one period of the band pitch.
//
// A running sum drops the entry that leaves and adds the one that enters, O(1) per frame; every S
// frames the sum is replaced by the exact sum of the S newest entries, which both clears the
// rounding error the running sum gathers and takes a new window length S′ into use.
// The buffer is allocated once; stepping never allocates. [audio thread]
#pragma once

#include <cstdint>
#include <vector>

namespace tessork {

class BandWindow {
 public:
  // `capacity` is R = ceil(fs / 30) + 2; windows are at most R − 1 long.
  explicit BandWindow(std::uint32_t capacity) : buffer_(capacity, 0.0f) {}

  // Adds one frame's energy and returns the mean over the window.
  float step(float energy);

  // The length to take into use at the next exact re-sum; 1 … capacity − 1.
  void set_next_length(std::uint32_t length) { next_length_ = length; }
  // Clears the contents, the sum and the counter; lengths and write position stay.
  void clear();

  std::uint32_t length() const { return length_; }
  std::uint32_t capacity() const { return static_cast<std::uint32_t>(buffer_.size()); }

 private:
  std::vector<float> buffer_;
  std::uint32_t write_ = 0;
  std::uint32_t length_ = 1;
  std::uint32_t next_length_ = 1;
  std::uint32_t count_ = 0;
  float sum_ = 0.0f;
};

}  // namespace tessork
