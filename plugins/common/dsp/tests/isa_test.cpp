// The choice of instruction set: what a request gives on this processor, whatever it runs.
#include "common/dsp/isa.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

namespace dsp {
namespace {

TEST(Isa, NamesRoundTrip) {
  for (const Isa isa : kAllIsas) {
    SCOPED_TRACE(isa_name(isa));
    EXPECT_EQ(parse_isa(isa_name(isa)), isa);
  }
  for (const std::string_view bad : {"", "AVX2", "avx", "sse2", "avx2 ", "avx5120"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_isa(bad).has_value());
  }
}

TEST(Isa, DefaultIsAlwaysSupportedAndTheBestIsSupported) {
  EXPECT_TRUE(isa_supported(Isa::Default));
  EXPECT_TRUE(isa_supported(best_isa()));
  // AVX-512 here builds on AVX2: a processor with the first has the second.
  if (isa_supported(Isa::Avx512)) {
    EXPECT_TRUE(isa_supported(Isa::Avx2));
  }
}

TEST(Isa, RequestsFallBackToTheBestSupported) {
  struct Row {
    const char* name;
    std::optional<std::string_view> request;
    std::optional<Isa> asked;  // what the request names, if anything
  };
  const std::array<Row, 7> kRows = {{
      {"no request", std::nullopt, std::nullopt},
      {"empty", std::string_view(""), std::nullopt},
      {"unknown name", std::string_view("neon"), std::nullopt},
      {"upper case is unknown", std::string_view("AVX512"), std::nullopt},
      {"default", std::string_view("default"), Isa::Default},
      {"avx2", std::string_view("avx2"), Isa::Avx2},
      {"avx512", std::string_view("avx512"), Isa::Avx512},
  }};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const Isa expected = row.asked && isa_supported(*row.asked) ? *row.asked : best_isa();
    EXPECT_EQ(choose_isa(row.request), expected);
  }
}

}  // namespace
}  // namespace dsp
