// The engine's instruction set: chosen from TESSORK_SIMD at construction, and without effect on
// the output, which is the same in every variant bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/dsp/testing/test_signals.h"
#include "framework/plugin/fpu_guard.h"
#include "tessork/core/engine.h"
#include "tessork/core/tests/isa_param.h"

namespace tessork {
namespace {

// Sets the variable `name`, or removes it when `value` is null.
void put_variable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value != nullptr ? value : "");  // an empty value removes it
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

// Sets TESSORK_SIMD (or removes it) for one scope and puts back what was there.
class ScopedSimdVariable {
 public:
  explicit ScopedSimdVariable(const char* value) {
    if (const char* old = std::getenv(kName)) saved_ = old;
    put_variable(kName, value);
  }
  ~ScopedSimdVariable() { put_variable(kName, saved_ ? saved_->c_str() : nullptr); }
  ScopedSimdVariable(const ScopedSimdVariable&) = delete;
  ScopedSimdVariable& operator=(const ScopedSimdVariable&) = delete;

 private:
  static constexpr const char* kName = "TESSORK_SIMD";
  // Empty when the variable was not set, in which case the destructor removes it instead of
  // writing a value.
  std::optional<std::string> saved_;
};

TEST(EngineIsa, TheEnvironmentVariableChoosesAtConstruction) {
  struct Row {
    const char* value;  // null: unset
    // The variant the value names, or nullopt when it names none, as with "sse9".
    std::optional<dsp::Isa> asked;
  };
  const std::array<Row, 6> kRows = {{{nullptr, std::nullopt},
                                     {"default", dsp::Isa::Default},
                                     {"avx2", dsp::Isa::Avx2},
                                     {"avx512", dsp::Isa::Avx512},
                                     {"sse9", std::nullopt},
                                     {"", std::nullopt}}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.value != nullptr ? row.value : "unset");
    // Declared outside the inner scope so that the engine outlives the variable. By the time isa()
    // is read, the environment is already restored, so the choice must have been made during
    // construction.
    std::optional<Engine> engine;
    {
      const ScopedSimdVariable variable(row.value);
      engine.emplace(std::move(Engine::create(48000.0f, 2)).value());
    }
    // A recognised variant counts only if this processor supports it. With "avx512" on a machine
    // without it, the expected result is best_isa(), the same as for an unset variable.
    const dsp::Isa expected =
        row.asked && dsp::isa_supported(*row.asked) ? *row.asked : dsp::best_isa();
    EXPECT_EQ(engine->isa(), expected);
  }
  // An explicit choice the processor lacks gives way to the best it runs.
  for (const dsp::Isa isa : dsp::kAllIsas) {
    SCOPED_TRACE(dsp::isa_name(isa));
    const Engine engine = std::move(Engine::create(48000.0f, 1, isa)).value();
    EXPECT_EQ(engine.isa(), dsp::isa_supported(isa) ? isa : dsp::best_isa());
  }
}

using EngineIsaOutput = test::IsaTest;
INSTANTIATE_TEST_SUITE_P(Isas, EngineIsaOutput, ::testing::ValuesIn(dsp::kAllIsas),
                         test::isa_test_name);

TEST_P(EngineIsaOutput, SameBitsAsTheDefaultVariant) {
  const fw::FpuGuard guard;
  // The last rest is long enough for every band to fall below the lift fade, so the last note
  // takes its levels at once, as the first does.
  const dsp::test::Bassline line = dsp::test::synthesize({{0.05, 0.4, 33.0f, 33.0f, 0.9f},
                                                          {0.5, 0.5, 40.0f, 45.0f, 0.3f},
                                                          {1.1, 0.3, 28.0f, 28.0f, 1.0f},
                                                          {1.8, 0.3, 36.0f, 36.0f, 0.7f}},
                                                         48000.0, 2.2);
  for (const std::uint32_t channels : {2u, 1u}) {
    SCOPED_TRACE(channels == 2 ? "stereo" : "mono");
    Engine engine = std::move(Engine::create(48000.0f, channels, GetParam())).value();
    Engine plain = std::move(Engine::create(48000.0f, channels, dsp::Isa::Default)).value();
    Settings s;
    s.depth = 100.0f;
    s.drive = 6.0f;
    ASSERT_TRUE(engine.apply(s));
    ASSERT_TRUE(plain.apply(s));
    std::mt19937 rng(3);
    std::uniform_int_distribution<std::size_t> run_length(1, 300);
    const std::size_t n = line.samples.size();
    std::vector<float> right(n), out_l(n), out_r(n), plain_l(n), plain_r(n);
    for (std::size_t i = 0; i < n; ++i) right[i] = -0.5f * line.samples[i];
    for (std::size_t at = 0; at < n;) {
      const std::size_t count = std::min(n - at, run_length(rng));
      const float* r = channels == 2 ? right.data() + at : nullptr;
      engine.process(line.samples.data() + at, r, out_l.data() + at,
                     channels == 2 ? out_r.data() + at : nullptr, count);
      plain.process(line.samples.data() + at, r, plain_l.data() + at,
                    channels == 2 ? plain_r.data() + at : nullptr, count);
      at += count;
    }
    ASSERT_EQ(std::memcmp(out_l.data(), plain_l.data(), n * sizeof(float)), 0);
    ASSERT_EQ(std::memcmp(out_r.data(), plain_r.data(), n * sizeof(float)), 0);
    EXPECT_EQ(engine.telemetry().levels, plain.telemetry().levels);
  }
}

}  // namespace
}  // namespace tessork
