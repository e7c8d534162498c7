// A fixed delay of two channels, run by blocks of frames: each output frame is the input frame
// `delay` frames before it, silence at first. A block moves through the rings in at most two
// straight copies each way, where a frame at a time would step, wrap and interleave every
// sample. [audio thread; the rings are allocated at construction]
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessork {

class BlockDelay {
 public:
  explicit BlockDelay(std::uint32_t delay) : left_(delay, 0.0f), right_(delay, 0.0f) {}

  // `frames` frames in, as many out; out may not overlap in.
  void process(const float* in_left, const float* in_right, float* out_left, float* out_right,
               std::size_t frames) {
    if (left_.empty()) {
      std::copy_n(in_left, frames, out_left);
      std::copy_n(in_right, frames, out_right);
      return;
    }
    // Every frame of a piece is read before any is written, so a piece is at most one delay.
    for (std::size_t done = 0; done < frames;) {
      const std::size_t piece = std::min(frames - done, left_.size());
      move(left_, in_left + done, out_left + done, piece);
      move(right_, in_right + done, out_right + done, piece);
      position_ = (position_ + piece) % left_.size();
      done += piece;
    }
  }

  // Silence in the rings; the delay stays.
  void clear() {
    std::fill(left_.begin(), left_.end(), 0.0f);
    std::fill(right_.begin(), right_.end(), 0.0f);
  }

 private:
  // Out takes the ring from the position on, then the ring takes in, wrapping at its end.
  void move(std::vector<float>& ring, const float* in, float* out, std::size_t frames) const {
    const std::size_t first = std::min(frames, ring.size() - position_);
    std::copy_n(ring.begin() + static_cast<std::ptrdiff_t>(position_), first, out);
    std::copy_n(ring.begin(), frames - first, out + first);
    std::copy_n(in, first, ring.begin() + static_cast<std::ptrdiff_t>(position_));
    std::copy_n(in + first, frames - first, ring.begin());
  }

  std::vector<float> left_, right_;
  std::size_t position_ = 0;
};

}  // namespace tessork
