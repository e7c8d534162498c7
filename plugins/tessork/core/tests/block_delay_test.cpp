/*
 * Feeds a BlockDelay numbered frames in blocks of varying size and checks each output frame
 * against its position in the whole stream. A running frame count spans the blocks, so frames
 * carried over from one call to the next are checked too. A second test shows that clearing drops
 * the stored audio but not the delay length.
 */
#include "tessork/core/block_delay.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessork {
namespace {

// Blocks of every awkward size against the definition: output frame t is input frame t − delay.
TEST(BlockDelay, BlocksOfAnySizeDelayEveryFrameByTheSameAmount) {
  struct Row {
    const char* name;
    std::uint32_t delay;
    std::vector<std::size_t> blocks;
  };
  const std::array<Row, 5> kRows = {{
      {"single frames", 5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"blocks around the delay", 5, {4, 5, 6, 3, 7, 5, 1}},
      {"blocks of several delays", 3, {10, 2, 9, 1}},
      {"empty blocks between", 4, {0, 3, 0, 6, 0, 2}},
      {"no delay", 0, {3, 1, 4}},
  }};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    BlockDelay delay(row.delay);
    std::size_t t = 0;
    for (const std::size_t frames : row.blocks) {
      std::vector<float> in_left(frames), in_right(frames), out_left(frames), out_right(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        // Numbering from 1 keeps the first frame distinct from silence. With a delay of 5, frame 5
        // must give 5 - 5 + 1 = 1, and frames 0 to 4 give 0. `t` stays at the block's first frame
        // here and advances only in the checking loop.
        in_left[i] = static_cast<float>(t + i + 1);
        in_right[i] = -static_cast<float>(t + i + 1);
      }
      delay.process(in_left.data(), in_right.data(), out_left.data(), out_right.data(), frames);
      for (std::size_t i = 0; i < frames; ++i, ++t) {
        const float expected = t >= row.delay ? static_cast<float>(t - row.delay + 1) : 0.0f;
        ASSERT_EQ(out_left[i], expected) << "frame " << t;
        ASSERT_EQ(out_right[i], -expected) << "frame " << t;
      }
    }
  }
}

TEST(BlockDelay, ClearBringsBackSilenceAndKeepsTheDelay) {
  BlockDelay delay(3);
  const std::array<float, 4> ones{1.0f, 1.0f, 1.0f, 1.0f};
  std::array<float, 4> left{}, right{};
  delay.process(ones.data(), ones.data(), left.data(), right.data(), 4);
  delay.clear();
  const std::array<float, 4> ramp{1.0f, 2.0f, 3.0f, 4.0f};
  delay.process(ramp.data(), ramp.data(), left.data(), right.data(), 4);
  // Had the three stored ones survived, the first three frames would be 1 instead of 0. The final
  // 1 is the ramp's first sample, arriving three frames late.
  EXPECT_EQ(left, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(right, left);
}

}  // namespace
}  // namespace tessork
