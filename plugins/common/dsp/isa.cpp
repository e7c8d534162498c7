/*
 * Asks the processor which vector instruction sets it runs and turns that answer, or a requested
 * name, into one Isa value. choose_isa parses the request with parse_isa, checks it with
 * isa_supported and otherwise falls back on best_isa, which probes from the widest set down. No
 * state is kept here between calls.
 */
#include "common/dsp/isa.h"

namespace dsp {

bool isa_supported(Isa isa) {
#if defined(__x86_64__)
  // The library's probe also checks that the operating system saves the wide registers.
  __builtin_cpu_init();
  switch (isa) {
    case Isa::Default:
      return true;
    case Isa::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
             __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    case Isa::Avx512:
      // AVX2 is checked too, because functions marked DSP_TARGET_AVX512 may also use AVX2, FMA and
      // BMI instructions.
      return isa_supported(Isa::Avx2) && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
             __builtin_cpu_supports("avx512bw");
  }
  return false;
#else
  return isa == Isa::Default;
#endif
}

Isa best_isa() {
  if (isa_supported(Isa::Avx512)) return Isa::Avx512;
  if (isa_supported(Isa::Avx2)) return Isa::Avx2;
  return Isa::Default;
}

const char* isa_name(Isa isa) {
  switch (isa) {
    case Isa::Default:
      return "default";
    case Isa::Avx2:
      return "avx2";
    case Isa::Avx512:
      return "avx512";
  }
  return "default";
}

std::optional<Isa> parse_isa(std::string_view name) {
  for (const Isa isa : kAllIsas) {
    // The match is exact and case-sensitive: "AVX2" names nothing.
    if (name == isa_name(isa)) return isa;
  }
  return std::nullopt;
}

Isa choose_isa(std::optional<std::string_view> request) {
  if (request) {
    if (const auto asked = parse_isa(*request); asked && isa_supported(*asked)) return *asked;
  }
  return best_isa();
}

}  // namespace dsp
