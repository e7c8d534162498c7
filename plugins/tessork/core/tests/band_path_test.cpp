// The band path in every instruction set against one stage and one band at a time. Every variant
// runs the same IEEE operations per lane in the same order (no fused multiply-adds), so the
// crossover matches the plain stages bit for bit and every variant matches the default one bit
// for bit.
#include "tessork/core/band_path.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "framework/plugin/fpu_guard.h"
#include "tessork/core/pitch_follow.h"
#include "tessork/core/tests/isa_param.h"
#include "tessork/core/tests/reference/reference_crossover.h"

namespace tessork {
namespace {

constexpr float kFs = 48000.0f;
constexpr std::uint32_t kCapacity = 1602;  // ceil(48000 / 30) + 2

// Compares the stored bytes, so +0.0 and -0.0 count as different and two NaNs with the same
// payload count as equal. The == operator would answer the other way in both cases.
bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

using BandPathIsa = test::IsaTest;
INSTANTIATE_TEST_SUITE_P(Isas, BandPathIsa, ::testing::ValuesIn(dsp::kAllIsas),
                         test::isa_test_name);

TEST_P(BandPathIsa, SplitMatchesOneStageAtATimeBitForBit) {
  // Noise through a band pitch that moves every frame, so new coefficients come every 16 frames;
  // runs of 1 to 80 frames (more than one chunk of the skewed crossover) end where they come, as
  // the engine cuts them. Mono runs its own lane layout on the left channel alone.
  struct Row {
    const char* name;
    bool stereo;
  };
  const std::array<Row, 2> kRows = {{{"stereo", true}, {"mono", false}}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    // Each row starts again from the same seed, and the loop draws a right sample even in mono, so
    // both rows see the same left signal cut at the same frames.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> noise(-0.7f, 0.7f);
    std::uniform_int_distribution<std::size_t> run_length(1, 80);
    PitchFollow follow(kFs, kCapacity);
    BandPath path(GetParam(), kFs, kCapacity);
    reference::CrossoverChannel left, right;
    std::vector<float> in_l, in_r;
    std::vector<std::array<float, 4>> expected_l, expected_r;
    std::vector<StereoBands> bands;
    std::size_t wanted = run_length(rng);
    // Splits the pending frames as one run, compares them with what the reference gave frame by
    // frame, then empties the buffers and draws the next run length. The path keeps its filter
    // state from run to run, so a state carried over wrongly shows up in a later run.
    const auto flush = [&](int frame) {
      bands.resize(in_l.size());
      path.split(in_l.data(), row.stereo ? in_r.data() : nullptr, in_l.size(), bands.data());
      for (std::size_t f = 0; f < bands.size(); ++f) {
        for (int b = 0; b < 4; ++b) {
          const auto i = static_cast<std::size_t>(b);
          ASSERT_TRUE(same_bits(bands[f].left[b], expected_l[f][i]))
              << "run ending at " << frame << ", frame " << f << " band " << b;
          // The reference still steps its right channel in mono, but a null right input has no
          // right bands to compare.
          if (!row.stereo) continue;
          ASSERT_TRUE(same_bits(bands[f].right[b], expected_r[f][i]))
              << "run ending at " << frame << ", frame " << f << " band " << b;
        }
      }
      in_l.clear();
      in_r.clear();
      expected_l.clear();
      expected_r.clear();
      wanted = run_length(rng);
    };
    for (int i = 0; i < 20000; ++i) {
      // The pitch climbs from 30 by 0.01 a frame to 69.99, then drops back to 30 at frame 4000, so
      // the 20000 frames hold five sweeps and four large downward jumps.
      follow.target().retune(30.0f + static_cast<float>(i % 4000) * 0.01f, true);
      if (follow.upkeep()) {
        // Pending frames have expected values made with the old coefficients, so they must be
        // split before the new ones are set. Frame i is not in the buffer yet and gets the new
        // coefficients on both sides. The buffer is empty here when the previous frame completed a
        // run.
        if (!in_l.empty()) flush(i);
        path.set_coefficients(follow.coefficients());
      }
      in_l.push_back(noise(rng));
      in_r.push_back(noise(rng));
      expected_l.push_back(left.split(follow.coefficients(), in_l.back()));
      expected_r.push_back(right.split(follow.coefficients(), in_r.back()));
      if (in_l.size() == wanted) flush(i);
    }
  }
}

// A mono run gives the wet sums that the stereo layout gave before mono had a layout of its own:
// the stereo crossover with a silent right channel, then the band dynamics on the left bands.
TEST_P(BandPathIsa, MonoRunsMatchTheStereoLayoutWithASilentRightBitForBit) {
  const fw::FpuGuard guard;
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> noise(-0.7f, 0.7f);
  std::uniform_int_distribution<std::size_t> run_length(1, BandRun::kMaxFrames);
  PitchFollow follow(kFs, kCapacity);
  BandPath path(GetParam(), kFs, kCapacity);
  // The expected side always uses the default instruction set, so this test compares the layout
  // and the variant at once.
  BandPath stereo(dsp::Isa::Default, kFs, kCapacity);
  for (BandPath* p : {&path, &stereo}) p->dynamics().set_time(70.0f);
  BandRun run, expected;
  for (int block = 0; block < 600; ++block) {
    // The pitch steps through 28 to 77 and wraps every 50 blocks. Both paths take coefficients and
    // window length from this one follower, so they cannot differ in their settings.
    follow.target().retune(28.0f + static_cast<float>(block % 50), block % 3 == 0);
    follow.upkeep();
    for (BandPath* p : {&path, &stereo}) {
      p->set_coefficients(follow.coefficients());
      p->dynamics().set_window_length(follow.window_length());
    }
    run.frames = run_length(rng);
    // Upward runs through 0, 0.25, 0.5, 0.75 and 1, with downward as its complement: block 3 gives
    // 0.75 and 0.25. The periods 3, 4, 5 and 7 of retune flag, level, split and drive share no
    // factor, so every combination comes up within 420 of the 600 blocks.
    run.upward = static_cast<float>(block % 5) * 0.25f;
    run.downward = 1.0f - run.upward;
    const float scale = block % 4 == 0 ? 1e-3f : 1.0f;  // the upward region too
    for (std::size_t f = 0; f < run.frames; ++f) {
      run.left[f] = scale * noise(rng);
      run.right[f] = 0.0f;
      run.drive_db[f] = static_cast<float>(block % 7) - 3.0f;
      run.depth[f] = 0.9f;
      // The fourth gain grows with the frame, 1.01 at frame 10, so a gain taken from the wrong
      // frame changes the result.
      run.gains[f] = dsp::simd::F4{1.0f, 0.5f, 2.0f, 1.0f + 0.001f * static_cast<float>(f)};
    }
    // The copy must come after the inputs are filled and before process() writes its results into
    // run.
    expected = run;
    path.process(run, false);
    // split() and step_run() are called separately here because process() with a false stereo flag
    // would take the mono layout, the very thing under test.
    stereo.split(expected.left.data(), expected.right.data(), expected.frames,
                 expected.bands.data());
    stereo.dynamics().step_run(expected, false);
    for (std::size_t f = 0; f < run.frames; ++f)
      ASSERT_TRUE(same_bits(run.wet[f][0], expected.wet[f][0])) << block << " frame " << f;
    // The levels carry over between blocks, so comparing them catches a drift before it reaches
    // the wet sum.
    for (std::size_t b = 0; b < 4; ++b)
      ASSERT_TRUE(same_bits(path.dynamics().levels_db()[b], stereo.dynamics().levels_db()[b]));
  }
}

TEST_P(BandPathIsa, RunsMatchTheDefaultPathBitForBit) {
  const fw::FpuGuard guard;
  struct Row {
    const char* name;
    bool stereo;
    float amplitude;
  };
  const std::array<Row, 3> kRows = {{{"stereo noise", true, 0.7f},
                                     {"mono noise", false, 0.7f},
                                     {"quiet stereo noise, upward region", true, 1e-3f}}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-row.amplitude, row.amplitude);
    std::uniform_int_distribution<std::size_t> run_length(1, BandRun::kMaxFrames);
    PitchFollow follow(kFs, kCapacity);
    BandPath path(GetParam(), kFs, kCapacity);
    BandPath plain(dsp::Isa::Default, kFs, kCapacity);
    for (BandPath* p : {&path, &plain}) p->dynamics().set_time(70.0f);
    BandRun run, plain_run;
    for (int block = 0; block < 600; ++block) {
      follow.target().retune(28.0f + static_cast<float>(block % 50), block % 3 == 0);
      follow.upkeep();
      for (BandPath* p : {&path, &plain}) {
        p->set_coefficients(follow.coefficients());
        p->dynamics().set_window_length(follow.window_length());
      }
      run.frames = run_length(rng);
      run.upward = static_cast<float>(block % 5) * 0.25f;
      run.downward = 1.0f - run.upward;
      for (std::size_t f = 0; f < run.frames; ++f) {
        run.left[f] = noise(rng);
        // Mono draws no right sample, so its noise sequence differs from the stereo row's. Only
        // the two paths within a row are compared, and they share one input.
        run.right[f] = row.stereo ? noise(rng) : 0.0f;
        // Unlike the mono test above, the drive also ramps within a run: block 8 starts at 1 - 3 =
        // -2 dB and reaches -1.9 dB at frame 10.
        run.drive_db[f] = static_cast<float>(block % 7) - 3.0f + 0.01f * static_cast<float>(f);
        run.depth[f] = 0.9f;
        run.gains[f] = dsp::simd::F4{1.0f, 0.5f, 2.0f, 1.0f + 0.001f * static_cast<float>(f)};
      }
      plain_run = run;
      path.process(run, row.stereo);
      plain.process(plain_run, row.stereo);
      for (std::size_t f = 0; f < run.frames; ++f) {
        ASSERT_TRUE(same_bits(run.wet[f][0], plain_run.wet[f][0])) << block << " frame " << f;
        // The second wet lane is compared in the mono row too, so the variants must agree on it
        // even without a right input.
        ASSERT_TRUE(same_bits(run.wet[f][1], plain_run.wet[f][1])) << block << " frame " << f;
      }
      for (std::size_t b = 0; b < 4; ++b) {
        ASSERT_TRUE(same_bits(path.dynamics().levels_db()[b], plain.dynamics().levels_db()[b]));
        ASSERT_TRUE(same_bits(path.dynamics().gains_db()[b], plain.dynamics().gains_db()[b]));
      }
    }
  }
}

TEST_P(BandPathIsa, ResetClearsEveryState) {
  PitchFollow follow(kFs, kCapacity);
  follow.upkeep();
  BandPath path(GetParam(), kFs, kCapacity);
  path.set_coefficients(follow.coefficients());
  // Both inputs are at full scale with opposite signs, whatever the name says, so the filters of
  // both channels hold something for reset() to clear.
  std::vector<float> loud(100, 1.0f), quiet(100, -1.0f);
  std::vector<StereoBands> bands(100);
  path.split(loud.data(), quiet.data(), 100, bands.data());
  path.reset();
  const float zero = 0.0f;
  StereoBands after;
  // With silence as input, anything other than zero can only come from state left by the loud run.
  // One frame is enough to show it, and more would let the remainder decay.
  path.split(&zero, &zero, 1, &after);
  for (int b = 0; b < 4; ++b) {
    // This compares by value, so a -0.0 passes here where same_bits would reject it.
    EXPECT_EQ(after.left[b], 0.0f);
    EXPECT_EQ(after.right[b], 0.0f);
  }
}

}  // namespace
}  // namespace tessork
