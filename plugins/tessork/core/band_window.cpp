/*
 * Averages energy over a sliding window in a ring buffer, with a running sum that is rebuilt once
 * per window.
 */
#include "tessork/core/band_window.h"

#include <algorithm>

namespace tessork {

float BandWindow::step(float energy) {
  const std::uint32_t capacity = this->capacity();
  // Adding `capacity` first keeps the unsigned difference from wrapping: write 2, length 5,
  // capacity 10 gives entry 7.
  sum_ = (energy - buffer_[(write_ + capacity - length_) % capacity]) + sum_;
  buffer_[write_] = energy;
  write_ = (write_ + 1) % capacity;

  if (++count_ >= length_) {
    count_ = 0;
    // The length changes only together with the re-sum, so `sum_` covers exactly `length_`
    // entries.
    length_ = next_length_;
    float exact = 0.0f;
    std::uint32_t at = write_;
    for (std::uint32_t i = 0; i < length_; ++i) {
      at = (at == 0 ? capacity : at) - 1;
      exact += buffer_[at];
    }
    sum_ = exact;
  }
  return std::max(sum_, 0.0f) / static_cast<float>(length_);
}

void BandWindow::clear() {
  std::fill(buffer_.begin(), buffer_.end(), 0.0f);
  sum_ = 0.0f;
  count_ = 0;
}

}  // namespace tessork
