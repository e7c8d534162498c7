// The instruction sets the hot loops are compiled for, beside the default x86-64 one (SSE2):
// AVX2 with FMA (x86-64-v3) and AVX-512 (F, VL, DQ, BW on top of it). One plug-in binary runs on
// any x86-64 processor: each object that owns a hot loop takes an Isa when it is built and keeps
// it, so the choice is made once, never per sample. [any thread]
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dsp {

enum class Isa : std::uint8_t { Default, Avx2, Avx512 };

inline constexpr Isa kAllIsas[] = {Isa::Default, Isa::Avx2, Isa::Avx512};

// Whether this processor (and the operating system, which must save the wide registers) runs it.
bool isa_supported(Isa isa);
// The widest supported instruction set.
Isa best_isa();
// "default", "avx2", "avx512".
const char* isa_name(Isa isa);
// The instruction set a name asks for, if it names one.
std::optional<Isa> parse_isa(std::string_view name);
// The instruction set a request asks for when the processor runs it, else the best one: an
// absent, unknown or unsupported request never fails.
Isa choose_isa(std::optional<std::string_view> request);

}  // namespace dsp

// Function attributes that compile one function for an instruction set. Every function that
// handles a vector wider than 16 bytes needs one, or the vector's calling convention would not
// match the caller's.
#if defined(__x86_64__)
#define DSP_TARGET_AVX2 __attribute__((target("avx2,fma,bmi,bmi2,lzcnt,movbe,f16c,popcnt")))
#define DSP_TARGET_AVX512 \
  __attribute__((         \
      target("avx512f,avx512vl,avx512dq,avx512bw,avx2,fma,bmi,bmi2,lzcnt,movbe,f16c,popcnt")))
#else
#define DSP_TARGET_AVX2
#define DSP_TARGET_AVX512
#endif
