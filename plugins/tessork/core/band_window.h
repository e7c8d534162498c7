// Mean energy of a band over its last S frames, S being one period of the band pitch.
//
// A running sum drops the entry that leaves and adds the one that enters, O(1) per frame; every S
// frames the sum is replaced by the exact sum of the S newest entries (newest first), which both
// clears the rounding error the running sum gathers and takes a new window length S′ into use.
// `Value` is a float for one band or a four-lane vector for all four bands at once, which always
// share their length. The buffer is allocated once; stepping never allocates. [audio thread]
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/dsp/simd.h"

namespace tessork {

inline float non_negative(float v) {
  return std::max(v, 0.0f);
}
inline dsp::simd::F4 non_negative(dsp::simd::F4 v) {
  return dsp::simd::max(v, dsp::simd::F4{});
}

template <typename Value>
class BandWindow {
 public:
  // `capacity` is R = ceil(fs / 30) + 2; windows are at most R − 1 long.
  explicit BandWindow(std::uint32_t capacity) : buffer_(capacity, Value{}) {}

  // Adds one frame's energy and returns the mean over the window.
  Value step(Value energy) {
    const auto capacity = static_cast<std::uint32_t>(buffer_.size());
    // Wrapping by comparison: a division per frame would cost more than the whole window.
    const std::uint32_t leaving =
        write_ >= length_ ? write_ - length_ : write_ + capacity - length_;
    sum_ = (energy - buffer_[leaving]) + sum_;
    buffer_[write_] = energy;
    if (++write_ == capacity) write_ = 0;
    if (++count_ >= length_) {
      count_ = 0;
      length_ = next_length_;
      Value exact{};
      std::uint32_t at = write_;
      for (std::uint32_t i = 0; i < length_; ++i) {
        at = (at == 0 ? capacity : at) - 1;
        exact += buffer_[at];
      }
      sum_ = exact;
    }
    return non_negative(sum_) / static_cast<float>(length_);
  }

  // The length to take into use at the next exact re-sum; 1 … capacity − 1.
  void set_next_length(std::uint32_t length) { next_length_ = length; }
  // Clears the contents, the sum and the counter; lengths and write position stay.
  void clear() {
    std::fill(buffer_.begin(), buffer_.end(), Value{});
    sum_ = Value{};
    count_ = 0;
  }

  std::uint32_t length() const { return length_; }

 private:
  std::vector<Value> buffer_;
  std::uint32_t write_ = 0;
  std::uint32_t length_ = 1;
  std::uint32_t next_length_ = 1;
  std::uint32_t count_ = 0;
  Value sum_{};
};

}  // namespace tessork
